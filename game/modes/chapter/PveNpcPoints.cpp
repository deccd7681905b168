/*
 * Picks spawn positions by weapon type, scanning the map's child groups on a type's first request
 * and answering later ones from the stored copy.
 */
#include "game/modes/chapter/PveNpcPoints.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace game {

DB_REGISTER_COMPONENT(PveNpcPoints);

void PveNpcPoints::OnCreate() { _cachedNpcPointsDic.reserve(10); }

eng::Vec3 PveNpcPoints::GetRandomNpcPoint(int weaponType) {
  auto it = _cachedNpcPointsDic.find(weaponType);
  if (it == _cachedNpcPointsDic.end()) {
    const std::string name = std::to_string(weaponType);
    for (eng::Transform* group : GetTransform()->Children()) {
      if (group->GetGameObject()->Name() != name) continue;
      std::vector<eng::Vec3> points;
      points.reserve(20);
      for (eng::Transform* p : group->Children()) points.push_back(p->Position());
      // An empty group is stored too, so later calls skip the scan and go straight to the error
      // below; a missing group is not stored and is searched for again on the next call.
      it = _cachedNpcPointsDic.emplace(weaponType, std::move(points)).first;
      break;
    }
  }
  if (it != _cachedNpcPointsDic.end() && !it->second.empty()) {
    const auto& list = it->second;
    return list[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(list.size())))];
  }
  eng::Log::Error(C_MissingLog);
  return eng::Vec3(0);
}

}  // namespace game
