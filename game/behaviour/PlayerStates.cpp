/*
 * Turns stick input and elapsed time into the player's walking, striking, laughing and recovering.
 * OnInput reacts to the stick, Update to time and finished swings, and both hand over through the
 * agent's SwitchState. That call runs this state's Exit and the next one's Enter before it
 * returns, so nothing more is done after it. The objects are reused for each visit, so Enter has
 * to reset whatever timers and flags Update relies on.
 */
#include "game/behaviour/PlayerStates.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/ActorAudio.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/ModeController.h"
#include "game/actors/WeaponType.h"
#include "game/behaviour/MasterAgent.h"
#include "game/behaviour/StateActions.h"

namespace game {
namespace {

ActorAudio* AudioOf(ActorRoot* actor) { return actor ? actor->AudioCtr.Get() : nullptr; }

void StopAudio(ActorRoot* actor) {
  if (auto* a = AudioOf(actor)) a->Stop();
}

void StopSkill(ActorRoot* actor) {
  if (actor)
    if (auto* s = actor->SkillCtr.Get()) s->ForceStop();
}

// Released stick: strike what is in reach, or laugh.
void AttackOrLaugh(MasterAgent* agent) {
  // The target travels as a Ref in the StateParam, and Attack's Enter resolves it again before
  // striking.
  if (ActorRoot* target = agent->CheckTarget())
    agent->SwitchState(MasterStateType::Attack, eng::Ref<ActorRoot>(target));
  else
    agent->SwitchState(MasterStateType::Laugh);
}

// One in ten laughs is the long one.
bool LongLaugh() { return eng::Random::Range(0, 100) >= 90; }

}  // namespace

// ---- Home

void ActorStateHome::Enter(ActorRoot* actor, MasterAgent*, const StateParam&) {
  StateActions::SwitchAnim(actor, "home");
  StateActions::StopVelocity(actor);
  _nextLaughTime = static_cast<float>(eng::Random::Range(5, 20));
  // A laugh cut off on an earlier visit would otherwise still be marked as running, and Update
  // would go on timing it.
  _isLaughing = false;
}

void ActorStateHome::Update(ActorRoot* actor, MasterAgent*, float deltaT) {
  if (!_isLaughing) {
    _nextLaughTime -= deltaT;
    if (_nextLaughTime > 0) return;
    _isLaughing = true;
    _laughedTime = 0;
    // One roll picks animation, sound and length together, so a long laugh gets its 7.2 s and a
    // short one its 4.3 s.
    const bool longLaugh = LongLaugh();
    StateActions::SwitchAnim(actor, longLaugh ? "laugh2" : "laugh");
    if (auto* a = AudioOf(actor)) a->PlayOneShotAudio(longLaugh ? "yazixiao2" : "yazixiao");
    _laughMaxTime = longLaugh ? C_Laugh2Length : C_LaughLength;
    return;
  }
  _laughedTime += deltaT;
  if (_laughedTime >= _laughMaxTime) {
    _isLaughing = false;
    StateActions::SwitchAnim(actor, "home");
    _nextLaughTime = static_cast<float>(eng::Random::Range(5, 10));
  }
}

// ---- Born

void ActorStateBorn::Enter(ActorRoot* actor, MasterAgent*, const StateParam&) {
  StateActions::PlayAnim(actor, "spawn");
  StateActions::StopVelocity(actor);
  _passedTime = C_BornTime;
}

void ActorStateBorn::Update(ActorRoot*, MasterAgent* agent, float deltaT) {
  // Starting from 1 with frames of 0.3 s, the timer reads 0.7, 0.4, 0.1 and then -0.2, so the
  // fourth update moves on to Idle.
  _passedTime -= deltaT;
  if (_passedTime <= 0) agent->SwitchState(MasterStateType::Idle);
}

// ---- Idle

void ActorStateIdle::Enter(ActorRoot* actor, MasterAgent*, const StateParam&) {
  StateActions::PlayAnim(actor, "idle");
  if (auto* a = AudioOf(actor)) a->PlayLoopAudio("yazixiao");
}

// The loop begun in Enter has to be ended here, because Move and Attack do not touch the audio
// when they are entered.
void ActorStateIdle::Exit(ActorRoot* actor, MasterAgent*) { StopAudio(actor); }

void ActorStateIdle::OnInput(eng::Vec3 input, ActorRoot*, MasterAgent* agent) {
  // The stick is tested first, so walking wins over striking. Released input arrives here as zero
  // and makes a standing player look for a target.
  if (!eng::math::IsZero(input)) {
    agent->SwitchState(MasterStateType::Move);
    return;
  }
  if (ActorRoot* target = agent->CheckTarget())
    agent->SwitchState(MasterStateType::Attack, eng::Ref<ActorRoot>(target));
}

// ---- Move

void ActorStateMove::Enter(ActorRoot* actor, MasterAgent*, const StateParam&) {
  StateActions::PlayAnim(actor, "move");
  if (auto* mode = ModeController::Current()) mode->CtrCMToMove();
}

void ActorStateMove::Update(ActorRoot* actor, MasterAgent* agent, float) {
  // The agent stores the direction before calling OnInput, so the first update after a switch to
  // Move already has one to walk along.
  if (!eng::math::IsZero(agent->CurOriInput)) ActorMovement::MoveStep(actor, agent->CurOriInput);
}

// Runs however the walk ends, by a blow or a pause as well as by release, so the mode controller
// also hears of those endings.
void ActorStateMove::Exit(ActorRoot*, MasterAgent*) {
  if (auto* mode = ModeController::Current()) mode->CtrCMToIdle();
}

void ActorStateMove::OnInput(eng::Vec3 input, ActorRoot*, MasterAgent* agent) {
  if (eng::math::IsZero(input)) AttackOrLaugh(agent);
}

// ---- Attack

void ActorStateAttack::Enter(ActorRoot* actor, MasterAgent*, const StateParam& param) {
  _isSkillOver = false;
  // Reset per visit, while AttackTarget clears _isSkillOver per swing. The watermelon lock
  // therefore counts from entering the state.
  _passedTime = 0;
  if (const auto* target = std::get_if<eng::Ref<ActorRoot>>(&param))
    if (ActorRoot* t = target->Get()) AttackTarget(actor, t);
}

void ActorStateAttack::AttackTarget(ActorRoot* actor, ActorRoot* target) {
  ActorSkill* skill = actor ? actor->SkillCtr.Get() : nullptr;
  if (!skill) return;
  // Cleared before ExeAttack, so that a callback arriving during that call is not overwritten.
  _isSkillOver = false;
  const int skillId = skill->AttackSkillInfo ? skill->AttackSkillInfo->SkillId : 0;
  // These skills turn the player to the target first. Others, including id 0 when there is no
  // skill info, keep the heading and only stop the body's spin.
  if (skillId == 100 || skillId == 200 || skillId == 400) {
    StateActions::FaceAtOnce(actor, target->Position() - actor->Position());
  } else if (auto* rb = actor->RootRb.Get()) {
    rb->SetAngularVelocity(eng::Vec3(0));
  }
  // The callback just sets a flag; Update acts on it, so the change of state does not happen
  // inside the skill's own call.
  skill->ExeAttack([this] { _isSkillOver = true; }, target->Position());
}

void ActorStateAttack::Update(ActorRoot* actor, MasterAgent* agent, float deltaT) {
  _passedTime += deltaT;
  if (!_isSkillOver || !actor) return;
  // With an interval the player rests in AttackCd. Without one, the next swing starts at once
  // within this same visit, at whichever target is nearest now.
  if (actor->AttackInterval > 0) {
    agent->SwitchState(MasterStateType::AttackCd);
    return;
  }
  if (ActorRoot* target = agent->CheckTarget()) AttackTarget(actor, target);
  else agent->SwitchState(MasterStateType::Laugh);
}

// Ends the swing for every way out, including a blow or a pause.
void ActorStateAttack::Exit(ActorRoot* actor, MasterAgent*) { StopSkill(actor); }

void ActorStateAttack::OnInput(eng::Vec3 input, ActorRoot* actor, MasterAgent* agent) {
  if (eng::math::IsZero(input)) return;
  // The limit is inclusive: input at 0.7 s is still ignored, while at 0.71 s it cancels the throw.
  if (actor && actor->CurWeaponId == static_cast<int>(WeaponType::Watermelon) && _passedTime <= C_MelonInputLock)
    return;
  StopSkill(actor);
  agent->SwitchState(MasterStateType::Move);
}

// ---- AttackCd

void ActorStateAttackCd::Enter(ActorRoot* actor, MasterAgent*, const StateParam&) {
  // An AttackInterval of 5000 gives a rest of 0.5 s. The cast comes before the division because
  // 5000 / 10000 in integers would be 0.
  _passedTime = actor ? static_cast<float>(actor->AttackInterval) / 10000.f : 0.f;
  StateActions::SwitchAnim(actor, "idle");
  StateActions::StopVelocities(actor);
}

void ActorStateAttackCd::Update(ActorRoot*, MasterAgent* agent, float deltaT) {
  _passedTime -= deltaT;
  // The target is searched for afresh, since the one struck before may have died or moved out of
  // reach.
  if (_passedTime <= 0) AttackOrLaugh(agent);
}

void ActorStateAttackCd::OnInput(eng::Vec3 input, ActorRoot*, MasterAgent* agent) {
  if (!eng::math::IsZero(input)) agent->SwitchState(MasterStateType::Move);
}

// ---- Laugh

void ActorStateLaugh::Enter(ActorRoot* actor, MasterAgent*, const StateParam&) {
  const bool longLaugh = LongLaugh();
  StateActions::SwitchAnim(actor, longLaugh ? "laugh2" : "laugh");
  if (auto* a = AudioOf(actor)) a->PlayLoopAudio(longLaugh ? "yazixiao2" : "yazixiao");
  StateActions::StopVelocities(actor);
}

void ActorStateLaugh::Update(ActorRoot*, MasterAgent* agent, float) {
  // Has no time limit: the laugh loops until a target comes into reach, the stick moves or the
  // agent switches state from outside.
  if (ActorRoot* target = agent->CheckTarget())
    agent->SwitchState(MasterStateType::Attack, eng::Ref<ActorRoot>(target));
}

void ActorStateLaugh::Exit(ActorRoot* actor, MasterAgent*) { StopAudio(actor); }

void ActorStateLaugh::OnInput(eng::Vec3 input, ActorRoot*, MasterAgent* agent) {
  if (!eng::math::IsZero(input)) agent->SwitchState(MasterStateType::Move);
}

// ---- BeHit

void ActorStateHitFly::Enter(ActorRoot* actor, MasterAgent*, const StateParam& param) {
  StopSkill(actor);
  // Without a name, or with an empty one, the animation already showing goes on.
  if (const auto* name = std::get_if<std::string>(&param); name && !name->empty())
    StateActions::PlayAnim(actor, *name);
  _passedTime = 0;
}

void ActorStateHitFly::Update(ActorRoot* actor, MasterAgent* agent, float deltaT) {
  // Rest is tested before time, so a body that stops early frees the player early. The limit
  // catches one that keeps moving: past 2 s the player returns to Idle anyway.
  if (StateActions::IsAtRest(actor)) {
    agent->SwitchState(MasterStateType::Idle);
    return;
  }
  _passedTime += deltaT;
  if (_passedTime > C_MaxTime) agent->SwitchState(MasterStateType::Idle);
}

// ---- Dying

void ActorStateDying::Enter(ActorRoot* actor, MasterAgent*, const StateParam&) {
  if (actor)
    if (auto* hud = actor->HudCtr.Get()) hud->CloseAll();
  _passedTime = 0;
  StateActions::SwitchAnim(actor, "dying");
  StateActions::StopVelocities(actor);
  if (auto* a = AudioOf(actor)) a->PlayOneShotAudio("dead");
}

void ActorStateDying::Update(ActorRoot* actor, MasterAgent*, float deltaT) {
  _passedTime += deltaT;
  // True on each update past 2 s, so the handler is called again every frame until it is cleared
  // or the machine leaves this state.
  if (_passedTime > C_DyingTime && actor && actor->DieHandler) {
    // Assigning a new handler to the member would destroy the callable while it runs; the copy
    // keeps it alive until it returns.
    auto handler = actor->DieHandler;  // it may replace itself
    handler(actor);
  }
}

// ---- Pause

void ActorStatePause::Enter(ActorRoot* actor, MasterAgent*, const StateParam&) {
  StopAudio(actor);
  StateActions::PlayAnim(actor, "idle");
  StateActions::StopVelocities(actor);
}

}  // namespace game
