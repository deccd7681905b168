#pragma once
// The boss's state objects (BossAgent runs them).
//
// Idle -> (player within LongViewRadius) Chase with an attack chosen by
// distance -> the attack -> AttackCd -> Idle; or Idle -> (IdleTime) Patrol
// -> Idle. A chase that leaves its ground (z <= ChaseZRang) patrols; one
// that loses the player idles. Hits never push the boss or change its state.
#include "engine/core/MathTypes.h"
#include "game/actors/SkillInfo.h"
#include "game/behaviour/BossTelegraph.h"
#include "game/behaviour/BossStateType.h"
#include "game/behaviour/StateMachine.h"

namespace game {

class ActorRoot;
class BossAgent;
struct FXItem;

using BossStateBase = State<BossAgent, BossStateType>;

class BossStateIdle : public BossStateBase {
 public:
  float _passedTime = 0;
  void Enter(ActorRoot* actor, BossAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, BossAgent* agent, float deltaT) override;
};

class BossStatePatrol : public BossStateBase {
 public:
  float _passedTime = 0;
  float _waitedTime = 0;  // until the next patrol point
  eng::Vec3 _targetPos{0};
  void Enter(ActorRoot* actor, BossAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, BossAgent* agent, float deltaT) override;
};

class BossStateChase : public BossStateBase {
 public:
  int _attackTypeFlag = -1;  // fixed for the whole chase
  void Enter(ActorRoot* actor, BossAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, BossAgent* agent, float deltaT) override;

 private:
  bool InCastRange(ActorRoot* actor, BossAgent* agent) const;
};

// The wind-up before an attack: the time it runs and the red ground patch.
struct BossWindUp {
  float Total = 0;
  float Passed = 0;
  BossTelegraph Telegraph;
  bool Running() const { return Passed < Total; }
  // Starts it (anim played slowly meanwhile); false when there is none.
  bool Begin(ActorRoot* actor, float total, const char* anim, eng::Vec3 centre, eng::Vec2 size, bool round);
  // Advances it; true on the step it runs out.
  bool Step(float dt);
};

// The throw and the swing: a timed skill with one hit instant, after the
// wind-up.
class BossStateTimedAttack : public BossStateBase {
 public:
  BossWindUp WindUp;
  const char* _anim = "attack";
  float _passedTime = 0;
  bool _isTicked = false;
  float _tickTime = 0;
  float _totalTime = 0;
  SkillInfo _runningSkillInfo;
  eng::Vec3 _targetPos{0};
  void Update(ActorRoot* actor, BossAgent* agent, float deltaT) override;
  void Exit(ActorRoot* actor, BossAgent* agent) override;

 protected:
  void Begin(ActorRoot* actor, BossAgent* agent, const SkillInfo& info, const char* anim);
  virtual void Tick(ActorRoot* actor, BossAgent* agent) = 0;
};

class BossStateAttackLongView : public BossStateTimedAttack {
 public:
  void Enter(ActorRoot* actor, BossAgent* agent, const StateParam& param) override;

 protected:
  void Tick(ActorRoot* actor, BossAgent* agent) override;
};

class BossStateAttackShortView : public BossStateTimedAttack {
 public:
  void Enter(ActorRoot* actor, BossAgent* agent, const StateParam& param) override;

 protected:
  void Tick(ActorRoot* actor, BossAgent* agent) override;
};

class BossStateAttackShortRotate : public BossStateBase {
 public:
  BossWindUp WindUp;
  float _skillPassedTime = 0;
  float _skillTotalTime = 0;
  float _skillHitInterval = 0;
  FXItem* _fx = nullptr;
  float _hitWaitedTime = 0;
  int HitTests = 0;  // sphere tests of the current spin
  void Enter(ActorRoot* actor, BossAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, BossAgent* agent, float deltaT) override;
  void Exit(ActorRoot* actor, BossAgent* agent) override;

 private:
  void StartSpin(ActorRoot* actor);
  void TestSphere(ActorRoot* actor, BossAgent* agent);
};

class BossStateAttackCd : public BossStateBase {
 public:
  float _passedTime = 0;
  void Enter(ActorRoot* actor, BossAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, BossAgent* agent, float deltaT) override;
};

class BossStateDying : public BossStateBase {
 public:
  static constexpr float C_DyingTime = 3.3f;
  float _passedTime = 0;
  void Enter(ActorRoot* actor, BossAgent* agent, const StateParam& param) override;
  void Update(ActorRoot* actor, BossAgent* agent, float deltaT) override;
};

}  // namespace game
