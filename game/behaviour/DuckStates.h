#pragma once
// The duck's state objects (NpcAgent runs them). Each frame the current
// state updates, then evaluates and names the next state (None = stay).
//
// Born 2 s still -> Idle 0.5-2 s -> Chase until within reach on the ground
// plane -> PreAttack (wind-up 0.5-0.8 s, 1-2 s with the pan) -> Attack (one
// swing) -> Idle ... A blow knocks it into BeHit; hit points at 0 end it.
// The duck turns only while chasing.
#include "game/behaviour/AIStateType.h"
#include "game/behaviour/StateMachine.h"

namespace game {

class ActorRoot;
class NpcAgent;

class AIState : public State<NpcAgent, AIStateType> {
 public:
  // After this frame's update: the state to switch to (None = stay).
  virtual AIStateType OnEvaluate(ActorRoot* actor, NpcAgent* agent) { return AIStateType::None; }
};

class AIStateBorn : public AIState {
 public:
  static constexpr float C_BornTime = 2;
  float _passedTime = 0;  // counts down
  void Enter(ActorRoot* actor, NpcAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, NpcAgent* agent, float deltaT) override;
  AIStateType OnEvaluate(ActorRoot* actor, NpcAgent* agent) override;
};

class AIStateIdle : public AIState {
 public:
  float _passedTime = 0;
  float _idleDuration = 1;
  void Enter(ActorRoot* actor, NpcAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, NpcAgent* agent, float deltaT) override;
  AIStateType OnEvaluate(ActorRoot* actor, NpcAgent* agent) override;
};

class AIStateChase : public AIState {
 public:
  void Enter(ActorRoot* actor, NpcAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, NpcAgent* agent, float deltaT) override;
  AIStateType OnEvaluate(ActorRoot* actor, NpcAgent* agent) override;
};

class AIStatePreAttack : public AIState {
 public:
  float _passedTime = 0;
  float _delayTime = 0.2f;
  void Enter(ActorRoot* actor, NpcAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, NpcAgent* agent, float deltaT) override;
  AIStateType OnEvaluate(ActorRoot* actor, NpcAgent* agent) override;
};

class AIStateAttack : public AIState {
 public:
  bool _isSkillOver = false;
  void Enter(ActorRoot* actor, NpcAgent* agent, const StateParam& param) override;
  AIStateType OnEvaluate(ActorRoot* actor, NpcAgent* agent) override;
};

class AIStateBeHit : public AIState {
 public:
  static constexpr float C_MaxTime = 2;
  float _passedTime = 0;
  void Enter(ActorRoot* actor, NpcAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, NpcAgent* agent, float deltaT) override;
  AIStateType OnEvaluate(ActorRoot* actor, NpcAgent* agent) override;
};

class AIStateDying : public AIState {
 public:
  static constexpr float C_DyingTime = 2;
  float _passedTime = 0;
  void Enter(ActorRoot* actor, NpcAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, NpcAgent* agent, float deltaT) override;
  AIStateType OnEvaluate(ActorRoot* actor, NpcAgent* agent) override;
};

class AIStatePause : public AIState {
 public:
  void Enter(ActorRoot* actor, NpcAgent* agent, const StateParam& param) override;
};

}  // namespace game
