#pragma once
// The chapter boss's behaviour (BossStates.h): it guards its part of the
// arena, idles and patrols a rectangle, and meets a player who comes into
// view with a throw from afar, a pan swing up close or (outside the first
// chapter, half the time) a spin that follows the player. It rests AttackCd
// after each attack, is never pushed, and heals when left alone.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/SkillInfo.h"
#include "game/behaviour/BossStates.h"
#include "game/behaviour/BossStateType.h"
#include "game/behaviour/StateMachine.h"

namespace eng {
class TypeInfo;
}

namespace game {

class BossAgent : public ActorAgent {
 public:
  static constexpr int32_t C_BossPId = 888;
  static constexpr int C_NoAttack = -1, C_Throw = 0, C_Swing = 1, C_Spin = 2;
  // The first chapter's boss always swings up close.
  static constexpr int C_SwingOnlyChapter = 101;

  eng::Ref<ActorRoot> Owner;
  bool IsShortDistMode = false;  // authored, not consulted
  SkillInfo ShortDistSkillInfo;
  SkillInfo LongDistSkillInfo;
  game::RotateSkillInfo RotateSkillInfo;
  eng::Vec3 FortPoint{0};  // not consulted
  eng::Vec2 PatroXRange{-3, 3};
  eng::Vec2 PatroZRang{18, 24};
  float ChaseZRang = 15;
  float LongViewRadius = 10;
  float ShortViewRadius = 5;
  float IdleTime = 1;
  float PatrolTotalTime = 2;
  float PatrolChangeMinTime = 0.5f;
  float PatrolChangeMaxTime = 1;
  float HealCDTime = 10;
  float HealInterval = 2;
  float HealMaxHpRatio = 0.01f;
  float _healIntervalWaitedTime = 0;
  float _healCdWaitedTime = 0;
  float AttackCd = 2;
  // Seconds each attack winds up first: the boss stands, draws back slowly
  // with a rising growl and the ground where it will strike turns red
  // (BossTelegraph), so the player can step out (0: strikes at once).
  float WindUpTime = 0;
  std::vector<int32_t> OwnSkillIdList;  // not consulted
  eng::Ref<eng::GameObject> _shortDistWeaponGo;  // not consulted
  bool IsPause = false;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void Start() override;
  void Update() override;

  void SwitchState(BossStateType nextSt, const StateParam& param = {});
  void OnPause() override { IsPause = true; }
  void OnGoOn() override { IsPause = false; }
  // -1 none, 0 throw, 1 swing, 2 spin.
  int CheckIsNeedAttack() const;
  eng::Vec3 GetRandomPatrolPoint() const;
  bool CheckIsOutBound() const;
  BossStateBase* GetState(BossStateType type) const { return _machine.Get(type); }
  BossStateBase* CurStateObj() const { return _machine.Current(); }
  BossStateType CurStateType() const { return _machine.CurrentType(); }

  // The living player, or none.
  ActorRoot* Player() const;
  // From the boss to the player standing at height 0; -1 without a player.
  float DistanceToPlayer() const;

  void OnTakeHit(const ActorHit& hit, int& damage) override;
  void EnterDying() override;

 private:
  void HangWeapon();
  void Heal(float dt);
  StateMachine<BossAgent, BossStateType> _machine;
};

}  // namespace game
