/*
 * Runs the boss one state at a time: Enter sets up timers and animation, and Update ends the state
 * by calling SwitchState on the agent. Idle chooses an attack and passes its number to Chase,
 * which walks up to the player and opens the matching attack state; the attacks lead to AttackCd
 * and from there back to Idle. The attacks share BossWindUp, which holds back their own clocks
 * until it has run out. They change the animator's speed and layer weight, so their Exit has to
 * put both back, even when the attack is cut short.
 */
#include "game/behaviour/BossStates.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/Bullet.h"
#include "game/actors/GDUtils.h"
#include "game/behaviour/BossAgent.h"
#include "game/behaviour/StateActions.h"
#include "game/ui/EffectService.h"

namespace game {
namespace {

// AttackSpeed counts in ten-thousandths: 10000 gives 1, 15000 gives 1.5. Skill times are divided
// by the result, so it must be above zero or an attack would never end.
float SpeedOf(const ActorRoot* actor) { return static_cast<float>(actor->AttackSpeed) / 10000.f; }

// The attack animations run on layer 0 alone, at the attack speed (at most 5).
void BeginAttackAnim(ActorRoot* actor, const char* anim) {
  if (auto* ac = actor->SkinAC.Get()) {
    ac->Play(anim, 0, 0.f);
    ac->SetLayerWeight(1, 0);
    // The cap touches the picture alone: at an AttackSpeed of 60000 the clip plays at 5 while the
    // skill times are still divided by 6.
    ac->Speed = std::min(SpeedOf(actor), 5.f);
  }
}

// Undoes both BeginAttackAnim and the slow draw-back of the wind-up, so it is right to call from
// Exit at whatever point the attack stopped.
void EndAttackAnim(ActorRoot* actor) {
  if (!actor) return;
  if (auto* ac = actor->SkinAC.Get()) {
    ac->Speed = 1;
    ac->SetLayerWeight(1, 1);
  }
}

// One blow of the boss on the player: effect, damage with the crit roll,
// forces and animation by the weapon rules, the pan's hit sound.
void StrikePlayer(ActorRoot* boss, ActorRoot* player, eng::Vec3 point, const std::string& fx) {
  if (auto* service = EffectService::Instance()) service->PlayFX(fx, point, 0.4f, 1);
  BlowStats blow = GDUtils::BlowOf(*boss);
  blow.Attacker = ActorType::Boss;
  // The last argument points from the boss to the player, which gives the blow its direction.
  player->TakeHit(GDUtils::MakeHit(blow, *player, point, player->Position() - boss->Position()));
  if (auto* audio = boss->AudioCtr.Get()) audio->PlayOneShotAudio("701_HitOk");
}

// The first collider of the player among the hits, or none.
eng::Collider* FirstPlayerCollider(const std::vector<eng::Collider*>& hits, ActorRoot* player) {
  // Compares the owning ActorRoot, so other objects on the layer are passed over. Stopping at the
  // first match means a player with several colliders takes one blow per test.
  for (eng::Collider* col : hits)
    if (col->GetGameObject()->GetComponent<ActorRoot>() == player) return col;
  return nullptr;
}

uint32_t PlayerLayer() { return static_cast<uint32_t>(eng::Layers::Mask("Player")); }

}  // namespace

// ---- Idle

void BossStateIdle::Enter(ActorRoot* actor, BossAgent*, const StateParam&) {
  // Idle is entered again after patrols and attacks, so the time of the last stay has to be
  // cleared.
  _passedTime = 0;
  StateActions::PlayAnim(actor, "idle");
  StateActions::StopVelocity(actor);
}

void BossStateIdle::Update(ActorRoot*, BossAgent* agent, float deltaT) {
  _passedTime += deltaT;
  // The attack check comes before the idle time, so a player in view ends the rest at once.
  const int choice = agent->CheckIsNeedAttack();
  // The choice travels as the int in StateParam; BossStateChase::Enter reads it back as that type.
  if (choice != BossAgent::C_NoAttack) agent->SwitchState(BossStateType::Chase, choice);
  else if (_passedTime >= agent->IdleTime) agent->SwitchState(BossStateType::Patrol);
}

// ---- Patrol

void BossStatePatrol::Enter(ActorRoot* actor, BossAgent*, const StateParam&) {
  StateActions::PlayAnim(actor, "move");
  _passedTime = 0;
  // Zero makes the first Update draw a patrol point straight away instead of walking to the one
  // left from the last patrol.
  _waitedTime = 0;
}

void BossStatePatrol::Update(ActorRoot* actor, BossAgent* agent, float deltaT) {
  _waitedTime -= deltaT;
  if (_waitedTime <= 0) {
    _targetPos = agent->GetRandomPatrolPoint();
    // With the default 0.5 to 1 second per point and 2 seconds of patrol, the boss changes its
    // target at least once on the way.
    _waitedTime = eng::Random::Range(agent->PatrolChangeMinTime, agent->PatrolChangeMaxTime);
  }
  const eng::Vec3 d = StateActions::GroundDirection(actor->Position(), _targetPos);
  // On the target itself there is no direction to walk or turn in, so the step is left out.
  if (!eng::math::IsZero(d)) ActorMovement::MoveStep(actor, d);
  _passedTime += deltaT;
  // Patrol never looks for the player; that waits until Idle runs again.
  if (_passedTime >= agent->PatrolTotalTime) agent->SwitchState(BossStateType::Idle);
}

// ---- Chase

void BossStateChase::Enter(ActorRoot* actor, BossAgent*, const StateParam& param) {
  const int* choice = std::get_if<int>(&param);
  // A parameter of another type leaves C_NoAttack, for which InCastRange is false at every
  // distance.
  _attackTypeFlag = choice ? *choice : BossAgent::C_NoAttack;
  StateActions::PlayAnim(actor, "move");
}

bool BossStateChase::InCastRange(ActorRoot*, BossAgent* agent) const {
  const float d = agent->DistanceToPlayer();
  // DistanceToPlayer gives -1 without a player, and -1 would pass each of the range tests below.
  if (d < 0) return false;
  switch (_attackTypeFlag) {
    case BossAgent::C_Spin: return d <= agent->RotateSkillInfo.CastDist;
    case BossAgent::C_Swing: return d <= agent->ShortDistSkillInfo.SkillCastDis;
    case BossAgent::C_Throw: return d <= agent->LongDistSkillInfo.SkillCastDis;
    default: return false;
  }
}

void BossStateChase::Update(ActorRoot* actor, BossAgent* agent, float) {
  // Leaving its ground outranks attacking: out of bounds the boss turns back even with the player
  // in cast range.
  if (agent->CheckIsOutBound()) {
    agent->SwitchState(BossStateType::Patrol);
    return;
  }
  if (InCastRange(actor, agent)) {
    // InCastRange is true for the three attacks only, so what is neither swing nor spin here is
    // the throw.
    agent->SwitchState(_attackTypeFlag == BossAgent::C_Swing  ? BossStateType::AttackShortView
                       : _attackTypeFlag == BossAgent::C_Spin ? BossStateType::AttackShortRotate
                                                              : BossStateType::AttackLongView);
    return;
  }
  // Asks only whether there is still someone to attack. The new choice is dropped, because the
  // cast range being walked to belongs to the attack fixed on entry.
  if (agent->CheckIsNeedAttack() != BossAgent::C_NoAttack) {
    // Player() is used untested here, relying on CheckIsNeedAttack to report an attack only when
    // there is a player.
    const eng::Vec3 d = StateActions::GroundDirection(actor->Position(), agent->Player()->Position());
    if (!eng::math::IsZero(d)) ActorMovement::MoveStep(actor, d);
    return;
  }
  agent->SwitchState(BossStateType::Idle);
}

// ---- Wind-up

bool BossWindUp::Begin(ActorRoot* actor, float total, const char* anim, eng::Vec3 centre, eng::Vec2 size, bool round) {
  // A negative time counts as none, and the false returned below tells the caller to start its
  // attack itself.
  Total = std::max(total, 0.f);
  Passed = 0;
  Telegraph.Hide();
  if (Total <= 0) return false;
  // A slow draw-back of the blow to come reads as the wind-up.
  if (auto* ac = actor->SkinAC.Get()) {
    ac->Play(anim, 0, 0.f);
    ac->SetLayerWeight(1, 0);
    ac->Speed = 0.15f;
  }
  StateActions::StopVelocity(actor);
  Telegraph.Show(centre, size, round);
  if (auto* audio = actor->AudioCtr.Get()) audio->PlayOneShotAudio("boss_windup");
  return true;
}

// Reports the end once: with Total 1 and steps of 0.4, Passed goes 0.4, 0.8, 1.2 and the third
// call returns true. Later calls find it no longer running and return false.
bool BossWindUp::Step(float dt) {
  if (!Running()) return false;
  Passed += dt;
  Telegraph.Progress(Passed / Total);
  return !Running();
}

// ---- Throw and swing

void BossStateTimedAttack::Begin(ActorRoot* actor, BossAgent* agent, const SkillInfo& info, const char* anim) {
  // Works on a copy, so the blow in Tick uses the same skill values as the times worked out here.
  _runningSkillInfo = info;
  _anim = anim;
  const float s = SpeedOf(actor);
  // Length and hit instant are counted in skill frames and shrink together with speed: 30 frames
  // at an AttackSpeed of 20000 last as long as 15.
  _totalTime = static_cast<float>(info.SkillLength) * C_SkillFrameTime / s;
  _tickTime = static_cast<float>(info.HitTickIdx) * C_SkillFrameTime / s;
  _passedTime = 0;
  _isTicked = false;
  if (ActorRoot* player = agent->Player()) {
    // The target is fixed now, before the wind-up, so a player who moves on can get away from the
    // throw.
    _targetPos = player->Position() + eng::Vec3(0, 0.5f, 0);
    // Facing has to come before the box centre below, which is built from the boss's forward and
    // right.
    StateActions::FaceAtOnce(actor, player->Position() - actor->Position());
  } else {
    _targetPos = actor->Position() + actor->Forward() * 2.f;
  }
  // The patch covers what the blow will test: the swing's box where it will
  // stand (the boss turns no more), or the throw's burst where it will land.
  eng::Vec3 centre = _targetPos;
  eng::Vec2 size(2.f * Bullet::C_BlastRadius);
  bool round = true;
  if (info.HitBoxInfo.Has()) {
    const HitBoxInfo& box = info.HitBoxInfo;
    const float k = actor->SkinScaleFactor;
    eng::Transform* tf = actor->GetTransform();
    // Must match the centre in BossStateAttackShortView::Tick apart from the height, or the patch
    // would mark the wrong ground. An offset z of 1 at scale 2 puts it 2 units ahead.
    centre = tf->Position() + (tf->Forward() * box.PosOffset.z + tf->Right() * box.PosOffset.x) * k;
    size = eng::Vec2(box.BoxSize.x, box.BoxSize.z) * k;
    round = false;
  }
  // Without a wind-up the attack animation starts here; otherwise Update starts it when Step
  // returns true.
  if (!WindUp.Begin(actor, agent->WindUpTime, anim, centre, size, round)) BeginAttackAnim(actor, anim);
}

void BossStateTimedAttack::Update(ActorRoot* actor, BossAgent* agent, float deltaT) {
  if (WindUp.Running()) {
    if (WindUp.Step(deltaT)) BeginAttackAnim(actor, _anim);
    // The skill clock stands still during the wind-up, so the blow falls WindUpTime plus _tickTime
    // after entry.
    return;
  }
  _passedTime += deltaT;
  // The flag allows one blow per attack. The blow is tested before the end, so one long step that
  // passes both times still strikes.
  if (!_isTicked && _passedTime >= _tickTime) {
    _isTicked = true;
    WindUp.Telegraph.Hide();
    Tick(actor, agent);
  }
  if (_passedTime >= _totalTime) agent->SwitchState(BossStateType::AttackCd);
}

void BossStateTimedAttack::Exit(ActorRoot* actor, BossAgent*) {
  // Equal times make Running() false, which ends a wind-up that was cut short.
  WindUp.Total = WindUp.Passed = 0;
  WindUp.Telegraph.Hide();
  EndAttackAnim(actor);
}

void BossStateAttackLongView::Enter(ActorRoot* actor, BossAgent* agent, const StateParam&) {
  Begin(actor, agent, agent->LongDistSkillInfo, "attack2");
}

void BossStateAttackLongView::Tick(ActorRoot* actor, BossAgent*) {
  Bullet* b = Bullet::Spawn(actor, _runningSkillInfo);
  if (!b) return;
  const HitBulletInfo& info = _runningSkillInfo.BulletInfo;
  // Aims at the point stored in Begin, where the round patch was laid, not at where the player
  // stands by now.
  b->Launch(Bullet::LaunchPoint(actor), actor->Forward(), info.BulletLifeTime, info.BulletSpeed, BossAgent::C_BossPId,
            actor->CurAtk, _targetPos);
}

void BossStateAttackShortView::Enter(ActorRoot* actor, BossAgent* agent, const StateParam&) {
  Begin(actor, agent, agent->ShortDistSkillInfo, "attack");
}

void BossStateAttackShortView::Tick(ActorRoot* actor, BossAgent* agent) {
  const HitBoxInfo& box = _runningSkillInfo.HitBoxInfo;
  ActorRoot* player = agent->Player();
  if (!box.Has() || !player) return;
  const float k = actor->SkinScaleFactor;
  eng::Transform* tf = actor->GetTransform();
  const eng::Vec3 c = tf->Position() +
                      (tf->Forward() * box.PosOffset.z + tf->Right() * box.PosOffset.x + tf->Up() * box.PosOffset.y) * k;
  // Takes half extents: a box side of 2 at scale 1.5 gives 1.5 here and a patch 3 wide. The box
  // keeps the world axes, as the patch does; only its centre turns with the boss.
  auto hits = eng::Physics::OverlapBox(c, box.BoxSize * 0.5f * k, eng::Quat(1, 0, 0, 0), PlayerLayer());
  if (eng::Collider* col = FirstPlayerCollider(hits, player))
    StrikePlayer(actor, player, col->ClosestPoint(c), "Hit" + std::to_string(_runningSkillInfo.SkillId));
}

// ---- Spin

void BossStateAttackShortRotate::Enter(ActorRoot* actor, BossAgent* agent, const StateParam&) {
  const game::RotateSkillInfo& info = agent->RotateSkillInfo;
  _skillPassedTime = 0;
  // Only the length shrinks with attack speed. With 60 frames and a hit every 10, there are about
  // six tests at speed 1 and about three at speed 2.
  _skillTotalTime = static_cast<float>(info.SkillLength) * C_SkillFrameTime / SpeedOf(actor);
  // The hit rhythm does not follow the attack speed.
  _skillHitInterval = static_cast<float>(info.HitIntervalFrame) * C_SkillFrameTime;
  // Starts full, so the first test comes one interval into the spin.
  _hitWaitedTime = _skillHitInterval;
  HitTests = 0;
  _fx = nullptr;
  // The spin sweeps around the boss: the patch is its reach around it.
  const float d = 2.f * info.HitSphereRadius;
  if (!WindUp.Begin(actor, agent->WindUpTime, "rotate_attack", actor->Position(), eng::Vec2(d), true)) StartSpin(actor);
}

void BossStateAttackShortRotate::StartSpin(ActorRoot* actor) {
  WindUp.Telegraph.Hide();
  BeginAttackAnim(actor, "rotate_attack");
  // Kept so that Exit can take the effect down; it stays null if the spin is broken off during the
  // wind-up.
  if (auto* service = EffectService::Instance()) _fx = service->PlayFX("FX_Chase", actor->GetTransform(), -1, 1);
}

void BossStateAttackShortRotate::Update(ActorRoot* actor, BossAgent* agent, float deltaT) {
  if (WindUp.Running()) {
    if (WindUp.Step(deltaT)) StartSpin(actor);
    return;
  }
  _skillPassedTime += deltaT;
  _hitWaitedTime -= deltaT;
  if (_hitWaitedTime <= 0) {
    TestSphere(actor, agent);
    // Starts a whole interval again, so one Update makes one test at most, however long its step.
    _hitWaitedTime = _skillHitInterval;
  }
  if (ActorRoot* player = agent->Player()) {
    const eng::Vec3 d = StateActions::GroundDirection(actor->Position(), player->Position());
    if (!eng::math::IsZero(d)) {
      // MoveSpeed is in ten-thousandths: 30000 with a fixed step of 0.02 seconds moves 0.06 units
      // along a unit direction.
      const float step = eng::Time::FixedDeltaTime() * static_cast<float>(agent->RotateSkillInfo.MoveSpeed) / 10000.f;
      // MovePosition moves the body, so the next point is reckoned from the body's position when
      // there is one.
      const eng::Vec3 next = (actor->RootRb ? actor->RootRb->Position() : actor->Position()) + d * step;
      if (auto* rb = actor->RootRb.Get()) rb->MovePosition(next);
      else actor->GetTransform()->SetPosition(next);
      ActorMovement::TurnStep(actor, d);
    }
  }
  if (_skillPassedTime >= _skillTotalTime) agent->SwitchState(BossStateType::AttackCd);
}

void BossStateAttackShortRotate::TestSphere(ActorRoot* actor, BossAgent* agent) {
  // Counts the tests made, including those that find no player.
  ++HitTests;
  ActorRoot* player = agent->Player();
  if (!player) return;
  const eng::Vec3 c = actor->Position();
  auto hits = eng::Physics::OverlapSphere(c, agent->RotateSkillInfo.HitSphereRadius, PlayerLayer());
  if (eng::Collider* col = FirstPlayerCollider(hits, player)) StrikePlayer(actor, player, col->ClosestPoint(c), "Hit700");
}

void BossStateAttackShortRotate::Exit(ActorRoot* actor, BossAgent*) {
  WindUp.Total = WindUp.Passed = 0;
  WindUp.Telegraph.Hide();
  EndAttackAnim(actor);
  if (_fx)
    if (auto* service = EffectService::Instance()) service->DestoryFxItem(_fx);
  // The item has been given back to the service, so the pointer must not be used again.
  _fx = nullptr;
}

// ---- AttackCd

void BossStateAttackCd::Enter(ActorRoot* actor, BossAgent*, const StateParam&) {
  _passedTime = 0;
  StateActions::PlayAnim(actor, "idle");
  StateActions::StopVelocity(actor);
}

void BossStateAttackCd::Update(ActorRoot*, BossAgent* agent, float deltaT) {
  _passedTime += deltaT;
  // Time alone ends the rest; the player is not looked for until Idle.
  if (_passedTime >= agent->AttackCd) agent->SwitchState(BossStateType::Idle);
}

// ---- Dying

void BossStateDying::Enter(ActorRoot* actor, BossAgent*, const StateParam&) {
  // Set on entry, so the boss already counts as dying while the animation plays.
  if (actor) actor->IsDying = true;
  StateActions::SwitchAnim(actor, "death");
  _passedTime = 0;
}

void BossStateDying::Update(ActorRoot* actor, BossAgent*, float deltaT) {
  _passedTime += deltaT;
  // DieHandler waits until the death animation has had its 3.3 seconds; without an actor or
  // handler only the timer runs.
  if (_passedTime > C_DyingTime && actor && actor->DieHandler) {
    auto handler = actor->DieHandler;  // it may replace itself
    handler(actor);
  }
}

}  // namespace game
