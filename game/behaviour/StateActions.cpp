/*
 * Stateless helpers through which behaviour states act on an actor's body, animator and transform.
 * Those that take an actor accept null and skip a missing body or animator, so states need no
 * checks of their own.
 */
#include "game/behaviour/StateActions.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorRoot.h"

namespace game {

void StateActions::StopVelocities(ActorRoot* actor) {
  if (!actor) return;
  if (auto* rb = actor->RootRb.Get()) {
    rb->SetVelocity(eng::Vec3(0));
    rb->SetAngularVelocity(eng::Vec3(0));
  }
}

void StateActions::StopVelocity(ActorRoot* actor) {
  if (!actor) return;
  if (auto* rb = actor->RootRb.Get()) rb->SetVelocity(eng::Vec3(0));
}

void StateActions::PlayAnim(ActorRoot* actor, const std::string& state) {
  if (!actor) return;
  if (auto* ac = actor->SkinAC.Get()) ac->Play(state, 0, 0.f);
}

void StateActions::SwitchAnim(ActorRoot* actor, const std::string& state) {
  if (!actor) return;
  if (auto* ac = actor->SkinAC.Get()) ac->Play(state);
}

bool StateActions::IsAtRest(const ActorRoot* actor) {
  const eng::Rigidbody* rb = actor ? actor->RootRb.Get() : nullptr;
  // Without a body there is no speed to wait for, so the actor counts as at rest.
  return !rb || eng::math::IsZero(rb->Velocity());
}

float StateActions::GroundDistance(eng::Vec3 a, eng::Vec3 b) {
  const eng::Vec3 d(b.x - a.x, 0, b.z - a.z);
  return glm::length(d);
}

eng::Vec3 StateActions::GroundDirection(eng::Vec3 from, eng::Vec3 to) {
  const eng::Vec3 d(to.x - from.x, 0, to.z - from.z);
  // Normalising a zero vector would divide by zero, so the same spot gives zero.
  return eng::math::IsZero(d) ? eng::Vec3(0) : glm::normalize(d);
}

void StateActions::FaceAtOnce(ActorRoot* actor, eng::Vec3 dir) {
  if (!actor) return;
  const eng::Vec3 flat(dir.x, 0, dir.z);
  // A direction such as (0, 5, 0) has no heading on the ground; the old rotation stays.
  if (eng::math::IsZero(flat)) return;
  const eng::Quat q = eng::math::LookRotation(glm::normalize(flat), {0, 1, 0});
  // Body and transform get the same rotation, so the two agree at once.
  if (auto* rb = actor->RootRb.Get()) rb->SetRotation(q);
  actor->GetTransform()->SetRotation(q);
}

}  // namespace game
