/*
 * Instantiates the chapter's map under this object and remembers its spawn points for the run.
 */
#include "game/modes/chapter/PveMap.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/modes/chapter/PveNpcPoints.h"

namespace game {

DB_REGISTER_COMPONENT(PveMap);

eng::GameObject* PveMap::LoadMap(int pveId) {
  const std::string path = "PveMaps/Map" + std::to_string(pveId);
  eng::GameObject* map = eng::Resources::Instantiate(path, GetTransform());
  if (!map) {
    eng::Log::Error("PveMap LoadMap Error! " + path);
    return nullptr;
  }
  eng::Transform* t = map->GetTransform();
  // Clears the template's own offset, rotation and scale, so the map sits exactly where this
  // object is.
  t->SetLocalPosition(eng::Vec3(0));
  t->SetLocalRotation(eng::Quat(1, 0, 0, 0));
  t->SetLocalScale(eng::Vec3(1));
  // Reached only after a successful load; a failed one leaves the previous points untouched.
  _npcPoints = eng::Ref<PveNpcPoints>(map->GetComponentInChildren<PveNpcPoints>());
  return map;
}

}  // namespace game
