/*
 * Drives the boss through a state machine, and supplies the measurements and choices that decide
 * its attacks and patrols. Awake ties the agent to its actor and fills the machine; Start then
 * arms the boss, records its starting point and enters Idle. From there Update steps the current
 * state and the healing timers each frame, while OnTakeHit restarts the quiet spell that healing
 * waits for.
 */
#include "game/behaviour/BossAgent.h"

#include "game/behaviour/BossTelegraph.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/actors/TemplateLink.h"

namespace game {

DB_REGISTER_COMPONENT(BossAgent);

// The strings must match the names used in authored data, odd spellings included. Running values
// such as FortPoint and the heal timers are not listed, as Start sets them.
void BossAgent::Reflect(eng::TypeInfo& t) {
  t.Field("IsShortDistMode", &BossAgent::IsShortDistMode)
      .Field("ShortDistSkillInfo", &BossAgent::ShortDistSkillInfo)
      .Field("LongDistSkillInfo", &BossAgent::LongDistSkillInfo)
      .Field("RotateSkillInfo", &BossAgent::RotateSkillInfo)
      .Field("PatroXRange", &BossAgent::PatroXRange)
      .Field("PatroZRang", &BossAgent::PatroZRang)
      .Field("ChaseZRang", &BossAgent::ChaseZRang)
      .Field("LongViewRadius", &BossAgent::LongViewRadius)
      .Field("ShortViewRadius", &BossAgent::ShortViewRadius)
      .Field("IdleTime", &BossAgent::IdleTime)
      .Field("PatrolTotalTime", &BossAgent::PatrolTotalTime)
      .Field("PatrolChangeMinTime", &BossAgent::PatrolChangeMinTime)
      .Field("PatrolChangeMaxTime", &BossAgent::PatrolChangeMaxTime)
      .Field("HealCDTime", &BossAgent::HealCDTime)
      .Field("HealInterval", &BossAgent::HealInterval)
      .Field("HealMaxHpRatio", &BossAgent::HealMaxHpRatio)
      .Field("AttackCd", &BossAgent::AttackCd)
      .Field("WindUpTime", &BossAgent::WindUpTime)
      .Field("OwnSkillIdList", &BossAgent::OwnSkillIdList);
}

void BossAgent::Awake() {
  if (auto* owner = GetComponent<ActorRoot>()) {
    Owner = eng::Ref<ActorRoot>(owner);
    owner->AType = ActorType::Boss;
    owner->PId = C_BossPId;
    owner->BossAgent = eng::Ref<ActorAgent>(this);
  }
  // The states have to be in the machine before Start, which switches to Idle.
  _machine.Add(BossStateType::Idle, std::make_unique<BossStateIdle>());
  _machine.Add(BossStateType::AttackLongView, std::make_unique<BossStateAttackLongView>());
  _machine.Add(BossStateType::AttackShortView, std::make_unique<BossStateAttackShortView>());
  _machine.Add(BossStateType::AttackShortRotate, std::make_unique<BossStateAttackShortRotate>());
  _machine.Add(BossStateType::Patrol, std::make_unique<BossStatePatrol>());
  _machine.Add(BossStateType::Chase, std::make_unique<BossStateChase>());
  _machine.Add(BossStateType::Dying, std::make_unique<BossStateDying>());
  _machine.Add(BossStateType::AttackCd, std::make_unique<BossStateAttackCd>());
}

void BossAgent::Start() {
  ActorRoot* owner = Owner.Get();
  if (!owner) return;
  HangWeapon();
  BossTelegraph::MarkBoss(owner);
  const eng::Vec3 p = owner->Position();
  // Height is dropped, so the point lies on the ground plane whatever height the boss starts at.
  FortPoint = {p.x, 0, p.z};
  SwitchState(BossStateType::Idle);
  if (auto* hud = owner->HudCtr.Get()) hud->ShowHp();
  // A boss that has not been hit needs no quiet spell: its first heal comes one HealInterval after
  // the start.
  _healIntervalWaitedTime = HealInterval;
  _healCdWaitedTime = 0;
}

// The skin is authored under the boss; the pan goes on its right hand.
void BossAgent::HangWeapon() {
  ActorRoot* owner = Owner.Get();
  // A skin link that is already set is kept, and the controller and skin object set with it.
  if (!owner->SkinLink)
    if (auto* link = GetGameObject()->GetComponentInChildren<TemplateLink>()) {
      owner->SkinLink = eng::Ref<TemplateLink>(link);
      owner->SkinAC = link->BindedAC;
      owner->_curSkinGo = eng::Ref<eng::GameObject>(link->GetGameObject());
    }
  eng::Transform* hook = owner->SkinLink ? owner->SkinLink->WeaponHookTfRight.Get() : nullptr;
  // Without a right-hand hook the weapon hangs on the actor's own transform, so CurWeaponHookTf is
  // set in either case.
  if (!hook) hook = owner->GetTransform();
  eng::GameObject* weapon = eng::Resources::Instantiate("Weapons/701", hook);
  if (weapon) {
    weapon->GetTransform()->SetLocalPosition(eng::Vec3(0));
    weapon->GetTransform()->SetLocalRotation(eng::Quat(1, 0, 0, 0));
    weapon->SetActive(true);
    owner->_curWeaponGo = eng::Ref<eng::GameObject>(weapon);
  }
  owner->CurWeaponHookTf = eng::Ref<eng::Transform>(hook);
}

void BossAgent::SwitchState(BossStateType nextSt, const StateParam& param) {
  _machine.Switch(Owner.Get(), this, nextSt, param);
}

// A dying player counts as none, which makes DistanceToPlayer return -1 and CheckIsNeedAttack
// answer C_NoAttack.
ActorRoot* BossAgent::Player() const {
  ModeController* mode = ModeController::Current();
  ActorRoot* p = mode ? mode->Master() : nullptr;
  return p && !p->IsDying ? p : nullptr;
}

float BossAgent::DistanceToPlayer() const {
  ActorRoot* p = Player();
  ActorRoot* self = Owner.Get();
  if (!p || !self) return -1;
  eng::Vec3 target = p->Position();
  target.y = 0;
  // Only the target's height is zeroed, so this is the ground distance as long as the boss stands
  // at height 0: a player at (3, 1, 4) is 5 away from a boss at the origin.
  return glm::length(target - self->Position());
}

// With radii 3 and 8, a player at 8 is left alone, one at 5 draws a throw and one at 2 a swing or
// a spin. The close-range choice is rolled on each call, so keep the result instead of asking
// twice for one attack.
int BossAgent::CheckIsNeedAttack() const {
  const float d = DistanceToPlayer();
  if (d < 0 || d >= LongViewRadius) return C_NoAttack;
  if (d >= ShortViewRadius) return C_Throw;
  ModeController* mode = ModeController::Current();
  if (mode && mode->PveId() == C_SwingOnlyChapter) return C_Swing;
  return eng::Random::Range(0, 100) < 50 ? C_Swing : C_Spin;
}

eng::Vec3 BossAgent::GetRandomPatrolPoint() const {
  // The x and y of each range are its lower and upper ends, in world coordinates rather than
  // relative to FortPoint.
  return {eng::Random::Range(PatroXRange.x, PatroXRange.y), 0, eng::Random::Range(PatroZRang.x, PatroZRang.y)};
}

bool BossAgent::CheckIsOutBound() const {
  const ActorRoot* self = Owner.Get();
  // Only z is tested, and standing exactly on the limit already counts as out.
  return self && self->Position().z <= ChaseZRang;
}

void BossAgent::OnTakeHit(const ActorHit&, int& damage) {
  ModeController* mode = ModeController::Current();
  ActorRoot* master = mode ? mode->Master() : nullptr;
  if (!mode || !mode->IsLevelRunning() || (master && master->IsDying)) {
    // damage is the caller's variable, so zeroing it cancels the hit. Returning here also leaves
    // the heal timer and the hit animation untouched.
    damage = 0;
    return;
  }
  _healCdWaitedTime = HealCDTime;
  if (ActorRoot* actor = Owner.Get())
    if (auto* ac = actor->SkinAC.Get()) ac->SetTrigger("BeHitTrigger");
}

void BossAgent::EnterDying() { SwitchState(BossStateType::Dying); }

void BossAgent::Update() {
  // A pause freezes the healing timers along with the states.
  if (IsPause) return;
  const float dt = eng::Time::DeltaTime();
  ActorRoot* actor = Owner.Get();
  _machine.Update(actor, this, dt);
  // Heal uses the actor without a null check and depends on this test. The machine above still
  // runs while dying, so the Dying state gets its updates.
  if (actor && !actor->IsDying) Heal(dt);
}

// As a home unit: a quiet spell, then a share of MaxHp every interval.
void BossAgent::Heal(float dt) {
  _healCdWaitedTime -= dt;
  // The interval timer stands still during the quiet spell and resumes where it stopped, since a
  // hit does not reset it.
  if (_healCdWaitedTime > 0) return;
  _healIntervalWaitedTime -= dt;
  if (_healIntervalWaitedTime <= 0) {
    ActorRoot* actor = Owner.Get();
    // The cast drops the fraction: a ratio of 0.01 with MaxHp 250 heals 2 points.
    actor->OnHealHp(static_cast<int>(HealMaxHpRatio * static_cast<float>(actor->MaxHp)));
    _healIntervalWaitedTime = HealInterval;
  }
}

}  // namespace game
