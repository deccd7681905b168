#pragma once
// The walking step every moving state uses, and the knock-back a player or
// duck agent gives its actor when it accepts a hit.
#include "engine/core/MathTypes.h"

namespace game {

class ActorRoot;
struct ActorHit;

class ActorMovement {
 public:
  // One frame along the unit ground direction dir: the body is handed
  // position + dir x fixed step x MoveSpeed / 10000, and turned toward dir by
  // at most TurnSpeed degrees (the player) or TurnSpeed / 10000 (others).
  // Per rendered frame with a fixed step length: speeds are tuned that way.
  static void MoveStep(ActorRoot* actor, eng::Vec3 dir);
  // Only the turn of MoveStep.
  static void TurnStep(ActorRoot* actor, eng::Vec3 dir);
  // The hit's knock-back vector as an impulse on the actor's body.
  static void ApplyKnockBack(ActorRoot* actor, const ActorHit& hit);
};

}  // namespace game
