#pragma once
// Base of the behaviour agents (player, duck, boss): the calls ActorRoot
// and the running mode make on whichever agent slots are filled. A concrete agent sets
// Owner->AType and fills its slot on the actor when it is created.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "game/actors/ActorHit.h"

namespace game {

class ActorRoot;

class ActorAgent : public eng::Component {
 public:
  // A blow arrives. Push the actor, switch to a hit state, or set damage to
  // 0 (for example while no level runs); what is left lands.
  virtual void OnTakeHit(const ActorHit& hit, int& damage) {}
  // ActorRoot::Born (player and ducks).
  virtual void OnBorn(const std::string& name) {}
  // Hit points reached 0, or a forced death: switch to the dying state.
  virtual void EnterDying() {}
  // The running mode pauses and resumes the fight on the agents.
  virtual void OnPause() {}
  virtual void OnGoOn() {}
  // The stick direction on the ground plane, normalised or zero, once per
  // frame from the running mode (the player's agent steers by it).
  virtual void RecvJoystickInput(eng::Vec3 input) {}
};

}  // namespace game
