#pragma once
// The character standing at home: the profile's actor, level and skin, its
// row's numbers, and the weapon it would fight with (a trial weapon first),
// posed in its Home state. Does nothing per frame.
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
  void LoadMaster();
};

}  // namespace game
