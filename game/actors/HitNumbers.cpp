/*
 * Places floating digits for landed hits and stolen life through HudService, and shows nothing
 * while there is no HudService.
 */
#include "game/actors/HitNumbers.h"

#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/ui/HudService.h"

namespace game {

namespace {
// The fallback serves an actor without an ActorHud: the hit point for damage, the actor's position
// for stolen life.
eng::Vec3 NumberPoint(ActorRoot* actor, eng::Vec3 fallback) {
  ActorHud* hud = actor->HudCtr.Get();
  return hud ? hud->DigitPoint() : fallback;
}
}  // namespace

void HitNumbers::OnHitLanded(const ActorHitLanded& hit) {
  ActorRoot* t = hit.Target;
  HudService* hud = HudService::Instance();
  if (!t || !hud) return;
  // A target of type None gets no number.
  if (t->AType == ActorType::Master)
    hud->ShowPlayerDamageFloatDigit(NumberPoint(t, hit.Point), hit.Damage, hit.IsCrit, 1);
  else if (t->AType != ActorType::None)
    hud->ShowNPCDamageFloatDigit(NumberPoint(t, hit.Point), hit.Damage, hit.IsCrit, 1);
}

void HitNumbers::OnLifeStolen(ActorRoot* actor, int amount) {
  if (HudService* hud = HudService::Instance()) hud->ShowSuckBloodFloatDigit(NumberPoint(actor, actor->Position()), amount, 1);
}

}  // namespace game
