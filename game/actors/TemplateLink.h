#pragma once
// Sits on the root of every skin model and names what the actor takes from
// it: the right-hand weapon hook and the skin's animation controller.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace game {

class TemplateLink : public eng::Component {
 public:
  eng::Ref<eng::Transform> WeaponHookTfRight;  // becomes the actor's weapon hook
  eng::Ref<eng::Transform> WeaponHookTfLeft;   // authored, not used by code
  eng::Ref<eng::Animator> BindedAC;            // becomes the actor's skin controller

  static void Reflect(eng::TypeInfo& t) {
    t.Field("WeaponHookTfRight", &TemplateLink::WeaponHookTfRight)
        .Field("WeaponHookTfLeft", &TemplateLink::WeaponHookTfLeft)
        .Field("BindedAC", &TemplateLink::BindedAC);
  }
};

}  // namespace game
