/*
 * Moves, turns and knocks back an actor. Walking and turning go through its rigid body when it has
 * one and straight to the transform otherwise; knock-back needs a body and is skipped without one.
 */
#include "game/actors/ActorMovement.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorHit.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/GDUtils.h"

namespace game {

void ActorMovement::MoveStep(ActorRoot* actor, eng::Vec3 dir) {
  if (!actor) return;
  eng::Rigidbody* rb = actor->RootRb.Get();
  const eng::Vec3 cur = rb ? rb->Position() : actor->Position();
  // MoveSpeed counts ten-thousandths of a unit per second: 30000 with a 0.02 s step moves 3 x 0.02
  // = 0.06 units.
  const eng::Vec3 next =
      cur + dir * eng::Time::FixedDeltaTime() * (static_cast<float>(actor->MoveSpeed) / 10000.f);
  if (rb) rb->MovePosition(next);
  else actor->GetTransform()->SetPosition(next);
  TurnStep(actor, dir);
}

void ActorMovement::TurnStep(ActorRoot* actor, eng::Vec3 dir) {
  if (!actor) return;
  eng::Vec3 flat(dir.x, 0, dir.z);
  // A direction with no ground part gives no heading and cannot be normalised, so the actor keeps
  // its facing.
  if (eng::math::IsZero(flat)) return;
  eng::Rigidbody* rb = actor->RootRb.Get();
  const eng::Quat cur = rb ? rb->Rotation() : actor->GetTransform()->Rotation();
  const eng::Quat want = eng::math::LookRotation(glm::normalize(flat), {0, 1, 0});
  const float step = actor->AType == ActorType::Master ? static_cast<float>(actor->TurnSpeed)
                                                       : static_cast<float>(actor->TurnSpeed) / 10000.f;
  const eng::Quat next = eng::math::RotateTowards(cur, want, step);
  if (rb) rb->MoveRotation(next);
  else actor->GetTransform()->SetRotation(next);
}

void ActorMovement::ApplyKnockBack(ActorRoot* actor, const ActorHit& hit) {
  if (!actor) return;
  if (eng::Rigidbody* rb = actor->RootRb.Get())
    rb->AddForce(GDUtils::KnockBackVector(hit.Impulse, hit.AtkXZForce, hit.AtkYForce), eng::ForceMode::Impulse);
}

}  // namespace game
