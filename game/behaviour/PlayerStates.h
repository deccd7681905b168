#pragma once
// The player character's state objects (MasterAgent runs them).
//
// Release-to-attack: Move walks while the stick is held; letting go strikes
// the nearest enemy in reach (Attack) or laughs (Laugh). Idle and Laugh
// strike whatever comes into reach; any stick input during an attack (but
// the first 0.7 s of a watermelon throw) cancels it and walks.
#include "engine/core/MathTypes.h"
#include "game/behaviour/MasterStateType.h"
#include "game/behaviour/StateMachine.h"

namespace game {

class MasterAgent;

class MasterStateBase : public State<MasterAgent, MasterStateType> {
 public:
  // This frame's stick direction (zero when released).
  virtual void OnInput(eng::Vec3 input, ActorRoot* actor, MasterAgent* agent) {}
};

// The home scene: idles, and laughs every 5-19 s (then every 5-9 s).
class ActorStateHome : public MasterStateBase {
 public:
  static constexpr float C_LaughLength = 4.3f;
  static constexpr float C_Laugh2Length = 7.2f;
  float _nextLaughTime = 5;
  bool _isLaughing = false;
  float _laughedTime = 0;
  float _laughMaxTime = C_LaughLength;

  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, MasterAgent* agent, float deltaT) override;
};

class ActorStateBorn : public MasterStateBase {
 public:
  static constexpr float C_BornTime = 1;
  float _passedTime = 0;  // counts down
  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, MasterAgent* agent, float deltaT) override;
};

class ActorStateIdle : public MasterStateBase {
 public:
  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Exit(ActorRoot* actor, MasterAgent* agent) override;
  void OnInput(eng::Vec3 input, ActorRoot* actor, MasterAgent* agent) override;
};

class ActorStateMove : public MasterStateBase {
 public:
  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, MasterAgent* agent, float deltaT) override;
  void Exit(ActorRoot* actor, MasterAgent* agent) override;
  void OnInput(eng::Vec3 input, ActorRoot* actor, MasterAgent* agent) override;
};

class ActorStateAttack : public MasterStateBase {
 public:
  // The stick cannot cut a watermelon throw this early.
  static constexpr float C_MelonInputLock = 0.7f;
  bool _isSkillOver = false;
  float _passedTime = 0;

  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, MasterAgent* agent, float deltaT) override;
  void Exit(ActorRoot* actor, MasterAgent* agent) override;
  void OnInput(eng::Vec3 input, ActorRoot* actor, MasterAgent* agent) override;

 private:
  void AttackTarget(ActorRoot* actor, ActorRoot* target);
};

class ActorStateAttackCd : public MasterStateBase {
 public:
  float _passedTime = 0;  // rest left
  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, MasterAgent* agent, float deltaT) override;
  void OnInput(eng::Vec3 input, ActorRoot* actor, MasterAgent* agent) override;
};

class ActorStateLaugh : public MasterStateBase {
 public:
  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, MasterAgent* agent, float deltaT) override;
  void Exit(ActorRoot* actor, MasterAgent* agent) override;
  void OnInput(eng::Vec3 input, ActorRoot* actor, MasterAgent* agent) override;
};

// BeHit: pushed away; back to Idle when the body rests, or after 2 s.
class ActorStateHitFly : public MasterStateBase {
 public:
  static constexpr float C_MaxTime = 2;
  float _passedTime = 0;
  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, MasterAgent* agent, float deltaT) override;
};

class ActorStateDying : public MasterStateBase {
 public:
  static constexpr float C_DyingTime = 2;
  float _passedTime = 0;
  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, MasterAgent* agent, float deltaT) override;
};

class ActorStatePause : public MasterStateBase {
 public:
  void Enter(ActorRoot* actor, MasterAgent* agent, const StateParam& param) override;
};

}  // namespace game
