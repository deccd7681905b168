#pragma once
// Base of the player's state objects. Each keeps only its own timers and is
// made once per agent; the base versions do nothing.
#include "engine/core/MathTypes.h"
#include "game/behaviour/StateParam.h"

namespace game {

class ActorRoot;
class MasterAgent;

class MasterStateBase {
 public:
  virtual ~MasterStateBase() = default;
  virtual void OnStateEnter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) {}
  virtual void OnStateUpdate(ActorRoot* actor, MasterAgent* agent, float deltaT) {}
  virtual void OnStateLeave(ActorRoot* actor, MasterAgent* agent) {}
  // This frame's stick direction (zero when released).
  virtual void OnInput(eng::Vec3 input, ActorRoot* actor, MasterAgent* agent) {}
};

}  // namespace game
