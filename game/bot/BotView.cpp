#include "game/bot/BotView.h"

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/actors/ActorRoot.h"

namespace game {
namespace {

std::string AnimOf(const ActorRoot* a) {
  const eng::Animator* ac = a->SkinAC.Get();
  return ac ? ac->GetCurrentStateInfo(0).Name : std::string();
}

bool IsDeathAnim(const std::string& anim) { return anim == "dying" || anim == "death"; }

}  // namespace

BotView BotView::Look(const ActorRoot* self, float radius) {
  BotView v;
  if (!self || !self->GetGameObject()->ActiveInHierarchy()) return v;
  v.HasSelf = true;
  v.Self = self->Position();
  v.SelfAnim = AnimOf(self);
  v.SelfDown = IsDeathAnim(v.SelfAnim);
  v.SelfStriking = v.SelfAnim == "attack";
  for (eng::Collider* col :
       eng::Physics::OverlapSphere(v.Self, radius, static_cast<uint32_t>(eng::Layers::Mask("Player")))) {
    const auto* other = col->GetGameObject()->GetComponent<ActorRoot>();
    if (!other || other == self) continue;
    BotSeen s;
    s.Kind = other->AType;
    s.Position = other->Position();
    s.Anim = AnimOf(other);
    s.Down = IsDeathAnim(s.Anim);
    s.Spinning = s.Anim == "rotate_attack";
    v.Others.push_back(std::move(s));
  }
  return v;
}

}  // namespace game
