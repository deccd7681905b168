#pragma once
// The small things every behaviour state does to its actor: stop the body,
// start an animation from its beginning or switch to it, ask whether the
// body has come to rest, and measure on the ground plane.
#include <string>

#include "engine/core/MathTypes.h"

namespace game {

class ActorRoot;

class StateActions {
 public:
  // Velocity and angular velocity to zero.
  static void StopVelocities(ActorRoot* actor);
  // Velocity only.
  static void StopVelocity(ActorRoot* actor);
  // Starts the state from its beginning on layer 0.
  static void PlayAnim(ActorRoot* actor, const std::string& state);
  // The controller's plain play (keeps a state that already runs).
  static void SwitchAnim(ActorRoot* actor, const std::string& state);
  // The body's velocity counts as zero.
  static bool IsAtRest(const ActorRoot* actor);
  // Distance with the heights ignored.
  static float GroundDistance(eng::Vec3 a, eng::Vec3 b);
  // (to - from) on the ground plane, normalised; zero when they stand on
  // the same spot.
  static eng::Vec3 GroundDirection(eng::Vec3 from, eng::Vec3 to);
  // Turns the body at once to look along dir on the ground plane.
  static void FaceAtOnce(ActorRoot* actor, eng::Vec3 dir);
};

}  // namespace game
