#pragma once
// Where the chapter's map goes in the chapter scene: LoadMap puts a copy of
// "PveMaps/Map{id}" under this object; NpcPoints are its spawn points.
#include "engine/core/Object.h"
#include "game/foundation/SceneInstance.h"

namespace eng {
class GameObject;
class TypeInfo;
}  // namespace eng

namespace game {

class PveNpcPoints;

class PveMap : public SceneInstance<PveMap> {
 public:
  static void Reflect(eng::TypeInfo&) {}

  // The map's object, or null (logged by the resource loader) when the
  // chapter has no map template.
  eng::GameObject* LoadMap(int pveId);
  // The spawn points of the map loaded last; none before, or when its map
  // has none.
  PveNpcPoints* NpcPoints() const { return _npcPoints.Get(); }

 private:
  eng::Ref<PveNpcPoints> _npcPoints;
};

}  // namespace game
