/*
 * Drives a duck through Born, Idle, Chase, PreAttack and Attack, then back to Idle. Enter stops
 * the duck and resets the state's timer or flag, Update advances it, and OnEvaluate names the next
 * state, with None meaning stay. BeHit returns to Idle, while Dying names no successor and hands
 * the duck to its DieHandler.
 */
#include "game/behaviour/DuckStates.h"

#include "engine/core/Random.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/ModeController.h"
#include "game/actors/WeaponType.h"
#include "game/behaviour/NpcAgent.h"
#include "game/behaviour/StateActions.h"

namespace game {
namespace {

// The player the ducks go for.
ActorRoot* Master() {
  // Gives null without a running mode, so callers have to test the result.
  ModeController* mode = ModeController::Current();
  return mode ? mode->Master() : nullptr;
}

}  // namespace

// ---- Born

void AIStateBorn::Enter(ActorRoot* actor, NpcAgent*, const StateParam&) {
  StateActions::StopVelocities(actor);
  // Counts down to zero, where the other timers in these states count up.
  _passedTime = C_BornTime;
  StateActions::PlayAnim(actor, "spawn");
}

void AIStateBorn::Update(ActorRoot*, NpcAgent*, float deltaT) { _passedTime -= deltaT; }

AIStateType AIStateBorn::OnEvaluate(ActorRoot*, NpcAgent*) {
  return _passedTime <= 0 ? AIStateType::Idle : AIStateType::None;
}

// ---- Idle

void AIStateIdle::Enter(ActorRoot* actor, NpcAgent*, const StateParam&) {
  StateActions::StopVelocities(actor);
  _passedTime = 0;
  // A fresh draw on each entry, so ducks that fall idle together do not all set off together.
  _idleDuration = eng::Random::Range(0.5f, 2.f);
  StateActions::PlayAnim(actor, "idle");
}

void AIStateIdle::Update(ActorRoot*, NpcAgent*, float deltaT) { _passedTime += deltaT; }

// The whole || expression is the condition of the ?:, so either the time or the call starts the
// chase.
AIStateType AIStateIdle::OnEvaluate(ActorRoot*, NpcAgent* agent) {
  // A called duck does not stand about.
  return _passedTime >= _idleDuration || (agent && agent->IsCalled()) ? AIStateType::Chase : AIStateType::None;
}

// ---- Chase

void AIStateChase::Enter(ActorRoot* actor, NpcAgent*, const StateParam&) {
  StateActions::StopVelocities(actor);
  StateActions::PlayAnim(actor, "move");
}

void AIStateChase::Update(ActorRoot* actor, NpcAgent*, float) {
  if (!actor) return;
  ActorRoot* master = Master();
  if (!master) return;
  // Heads for where the player is now, anew on each Update; OnEvaluate decides when the duck is
  // close enough.
  const eng::Vec3 d = StateActions::GroundDirection(actor->Position(), master->Position());
  if (!eng::math::IsZero(d)) ActorMovement::MoveStep(actor, d);
}

AIStateType AIStateChase::OnEvaluate(ActorRoot* actor, NpcAgent* agent) {
  ActorRoot* master = agent->GetMaster();
  if (!master || !actor) return AIStateType::None;
  // Measured along the ground, so a difference in height does not keep the duck from attacking.
  return StateActions::GroundDistance(actor->Position(), master->Position()) < actor->CurAttackDis
             ? AIStateType::PreAttack
             : AIStateType::None;
}

// ---- PreAttack

void AIStatePreAttack::Enter(ActorRoot* actor, NpcAgent*, const StateParam&) {
  StateActions::StopVelocities(actor);
  _passedTime = 0;
  const bool pan = actor && actor->CurWeaponId == static_cast<int>(WeaponType::Pan);
  // The pan gives the player longer to react, 1 to 2 seconds against 0.5 to 0.8.
  _delayTime = pan ? eng::Random::Range(1.f, 2.f) : eng::Random::Range(0.5f, 0.8f);
  StateActions::PlayAnim(actor, "idle");
}

void AIStatePreAttack::Update(ActorRoot*, NpcAgent*, float deltaT) { _passedTime += deltaT; }

AIStateType AIStatePreAttack::OnEvaluate(ActorRoot*, NpcAgent* agent) {
  ActorRoot* master = agent->GetMaster();
  if (!master) return AIStateType::None;
  // Tested before the delay, so no attack is started on a dying player.
  if (master->IsDying) return AIStateType::Idle;
  // Distance is not measured again: a player who steps back during the delay is still attacked.
  return _passedTime >= _delayTime ? AIStateType::Attack : AIStateType::None;
}

// ---- Attack

void AIStateAttack::Enter(ActorRoot* actor, NpcAgent*, const StateParam&) {
  // Cleared before ExeAttack, so a callback that comes at once is not wiped out.
  _isSkillOver = false;
  StateActions::StopVelocities(actor);
  if (!actor) return;
  ActorRoot* master = Master();
  if (!master) return;
  // The callback holds this state object, which must outlive the attack. The player's position is
  // taken once, at the start.
  if (auto* skill = actor->SkillCtr.Get()) skill->ExeAttack([this] { _isSkillOver = true; }, master->Position());
}

AIStateType AIStateAttack::OnEvaluate(ActorRoot*, NpcAgent*) {
  return _isSkillOver ? AIStateType::Idle : AIStateType::None;
}

// ---- BeHit

void AIStateBeHit::Enter(ActorRoot* actor, NpcAgent*, const StateParam& param) {
  _passedTime = 0;
  if (actor)
    if (auto* skill = actor->SkillCtr.Get()) skill->ForceStop();
  // The parameter carries the animation's name; with another type or an empty name the current
  // animation goes on.
  if (const auto* name = std::get_if<std::string>(&param); name && !name->empty())
    StateActions::PlayAnim(actor, *name);
}

void AIStateBeHit::Update(ActorRoot*, NpcAgent*, float deltaT) { _passedTime += deltaT; }

AIStateType AIStateBeHit::OnEvaluate(ActorRoot* actor, NpcAgent*) {
  // Normally ends when the push has died down; C_MaxTime frees a duck that never comes to rest.
  if (StateActions::IsAtRest(actor) || _passedTime > C_MaxTime) return AIStateType::Idle;
  return AIStateType::None;
}

// ---- Dying

void AIStateDying::Enter(ActorRoot* actor, NpcAgent*, const StateParam&) {
  _passedTime = 0;
  if (!actor) return;
  if (auto willDie = std::move(actor->WillDieHandler)) {
    // Moving from a handler need not leave it empty, so it is cleared by hand. Doing so before the
    // call means it runs once and may set a new one.
    actor->WillDieHandler = nullptr;
    willDie(actor);
  }
  if (auto* hud = actor->HudCtr.Get()) hud->CloseAll();
  // A dying duck must not finish the attack it had begun.
  if (auto* skill = actor->SkillCtr.Get()) skill->ForceStop();
  StateActions::SwitchAnim(actor, "dying");
}

void AIStateDying::Update(ActorRoot*, NpcAgent*, float deltaT) { _passedTime += deltaT; }

AIStateType AIStateDying::OnEvaluate(ActorRoot* actor, NpcAgent*) {
  if (_passedTime >= C_DyingTime && actor && actor->DieHandler) {
    auto handler = actor->DieHandler;  // it may replace itself
    handler(actor);
  }
  // Dying is left only from outside, through what DieHandler does.
  return AIStateType::None;
}

// ---- Pause

void AIStatePause::Enter(ActorRoot* actor, NpcAgent*, const StateParam&) {
  // Pause keeps no timer; it only halts the duck and shows it idle.
  StateActions::StopVelocities(actor);
  StateActions::PlayAnim(actor, "idle");
}

}  // namespace game
