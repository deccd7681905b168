#pragma once
// The character standing at home: the profile's actor, level and skin, its
// row's numbers, and the weapon it would fight with (a trial weapon first),
// posed in its Home state. Each frame it hides the character, feet and weapon
// too, while a window covers the scene (a window's panel covers only part of
// it), and stands it in its Home state again when the last one goes.
#include "engine/core/Object.h"
#include "game/foundation/SceneInstance.h"

namespace eng {
class TypeInfo;
}

namespace game {

class ActorRoot;

class HomeLogic : public SceneInstance<HomeLogic> {
 public:
  eng::Ref<ActorRoot> Master;

  static void Reflect(eng::TypeInfo& t);
  void Update() override;
  void LoadMaster();
  void SetMasterShown(bool shown);
};

}  // namespace game
