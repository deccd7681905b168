#include "game/actors/HitFeel.h"

#include "engine/core/GameObject.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/CameraShake.h"
#include "game/actors/HitReaction.h"
#include "game/actors/HitStop.h"

namespace game {

int HitFeel::HoldFrames(const ActorHitLanded& hit) {
  if (hit.IsKill) return C_KillHoldFrames;
  return hit.IsCrit ? C_CritHoldFrames : C_HoldFrames;
}

float HitFeel::Trauma(const ActorHitLanded& hit) {
  const ActorRoot* t = hit.Target;
  float trauma = 0;
  if (t && t->AType == ActorType::Master) trauma += C_PlayerHitTrauma;
  bool big = t && t->MaxHp > 0 && static_cast<float>(hit.Damage) >= C_BigHitShare * static_cast<float>(t->MaxHp);
  if (hit.IsCrit || big) trauma += C_BigHitTrauma;
  if (hit.IsKill) trauma += C_KillTrauma;
  return trauma;
}

void HitFeel::OnHitLanded(const ActorHitLanded& hit) {
  ActorRoot* t = hit.Target;
  if (!t || t->IsPendingDestroy()) return;
  eng::GameObject* go = t->GetGameObject();
  HitReaction* r = go->GetComponent<HitReaction>();
  if (!r) r = go->AddComponent<HitReaction>();
  // A unit that this blow breaks bursts into fragments coloured like its
  // meshes right after: a flash now would make them white for good.
  if (!(hit.IsKill && t->AType == ActorType::Unit)) r->Flash(C_FlashFrames);
  r->Hold(HoldFrames(hit));
  CameraShake::AddTraumaToMain(Trauma(hit));
  HitStop::Request(HitStop::Seconds(hit));
}

}  // namespace game
