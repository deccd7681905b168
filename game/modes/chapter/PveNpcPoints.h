#pragma once
// The duck spawn points of a chapter map. Its direct children are groups
// named after a weapon type ("100", "200", ... "700"); a group's children
// are the points. Positions are collected per type on first use and kept
// while the map lives.
#include <unordered_map>
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/foundation/SceneInstance.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveNpcPoints : public SceneInstance<PveNpcPoints> {
 public:
  static constexpr const char* C_MissingLog = "PveMap GetRandomNpcPoint Error!";

  static void Reflect(eng::TypeInfo&) {}

  // A random point of the group for weaponType; the origin (with an error
  // log) when there is no such group or it is empty.
  eng::Vec3 GetRandomNpcPoint(int weaponType);
  // How many types have been collected so far.
  int CachedTypeCount() const { return static_cast<int>(_cachedNpcPointsDic.size()); }

 protected:
  void OnCreate() override;

 private:
  std::unordered_map<int, std::vector<eng::Vec3>> _cachedNpcPointsDic;
};

}  // namespace game
