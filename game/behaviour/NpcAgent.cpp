/*
 * Drives a duck by letting its current state update and then name its successor. Hits, birth,
 * death and the call to the player come from outside, but pass through the same ChangeState, which
 * refuses repeats and unregistered types. Until OnBorn makes the first switch there is no current
 * state, and Update does nothing.
 */
#include "game/behaviour/NpcAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"

namespace game {

DB_REGISTER_COMPONENT(NpcAgent);

void NpcAgent::Reflect(eng::TypeInfo&) {}

void NpcAgent::Awake() {
  if (auto* owner = GetComponent<ActorRoot>()) {
    Owner = eng::Ref<ActorRoot>(owner);
    owner->AType = ActorType::NPC;
    owner->NpcAgent = eng::Ref<ActorAgent>(this);
  }
  _machine.Add(AIStateType::Idle, std::make_unique<AIStateIdle>());
  _machine.Add(AIStateType::Chase, std::make_unique<AIStateChase>());
  _machine.Add(AIStateType::Attack, std::make_unique<AIStateAttack>());
  _machine.Add(AIStateType::PreAttack, std::make_unique<AIStatePreAttack>());
  _machine.Add(AIStateType::Dying, std::make_unique<AIStateDying>());
  _machine.Add(AIStateType::BeHit, std::make_unique<AIStateBeHit>());
  _machine.Add(AIStateType::Born, std::make_unique<AIStateBorn>());
  _machine.Add(AIStateType::Pause, std::make_unique<AIStatePause>());
}

ActorRoot* NpcAgent::GetMaster() const {
  ModeController* mode = ModeController::Current();
  return mode ? mode->Master() : nullptr;
}

void NpcAgent::Update() {
  if (!_machine.Current() || IsPause) return;
  ActorRoot* actor = Owner.Get();
  _machine.Update(actor, this, eng::Time::DeltaTime());
  // The current state is fetched again because the update may have switched it; the one now
  // current is asked.
  const AIStateType next = _machine.Current()->OnEvaluate(actor, this);
  if (next != AIStateType::None) ChangeState(next);
}

void NpcAgent::ChangeState(AIStateType newStateType, const StateParam& param) {
  if (AIStateTypeComparer::Comparer(newStateType, CurRunningStateType())) {
    eng::Log::Error(C_RepeatSwitchLog);
    return;
  }
  // Checked before switching, because the machine would otherwise exit the old state and stand
  // without an object, and Update would then return early every frame.
  if (!GetState(newStateType)) {
    eng::Log::Error(C_NotRegisteredLog);
    return;
  }
  _machine.Switch(Owner.Get(), this, newStateType, param);
}

void NpcAgent::OnBorn(const std::string&) {
  if (ActorRoot* actor = Owner.Get())
    if (auto* hud = actor->HudCtr.Get()) {
      hud->ShowHp();
      hud->ShowPosCursor();
    }
  ChangeState(AIStateType::Born);
}

void NpcAgent::OnTakeHit(const ActorHit& hit, int& damage) {
  ModeController* mode = ModeController::Current();
  ActorRoot* master = mode ? mode->Master() : nullptr;
  if (!mode || !mode->IsLevelRunning() || (master && master->IsDying)) {
    damage = 0;
    return;
  }
  // Damage stays as it came in, but a duck already knocked back is not pushed again, and no repeat
  // switch is logged.
  if (CurRunningStateType() == AIStateType::BeHit) return;
  ActorMovement::ApplyKnockBack(Owner.Get(), hit);
  ChangeState(AIStateType::BeHit, hit.BehitAniName);
}

// A second call while already dying is refused by ChangeState, so the state is not entered afresh.
void NpcAgent::EnterDying() { ChangeState(AIStateType::Dying); }

void NpcAgent::CallToPlayer() {
  ActorRoot* owner = Owner.Get();
  // The flag lets the speed-up happen once: a MoveSpeed of 4 becomes 6, and a second pass would
  // make it 9.
  if (_called || !owner || owner->IsDying) return;
  _called = true;
  // Multiplying first matters, since 3 / 2 alone is 1 in integers.
  owner->MoveSpeed = owner->MoveSpeed * 3 / 2;
  // Only an idling duck is redirected at once; in another state it carries on and just has the
  // higher speed.
  if (CurRunningStateType() == AIStateType::Idle) ChangeState(AIStateType::Chase);
}

}  // namespace game
