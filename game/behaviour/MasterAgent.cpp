/*
 * Feeds the player's state machine from four sides: stick input, frame time, hits taken, and the
 * born, pause, resume and death calls. Each change of state goes through SwitchState, whether a
 * state object or this agent asks for it. The states call back into CheckTarget to find something
 * to strike. Awake has to run before the first switch, because it fills the machine and Owner.
 */
#include "game/behaviour/MasterAgent.h"

#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/behaviour/PlayerStates.h"
#include "game/behaviour/StateActions.h"
#include "game/platform/NativeMgr.h"
#include "game/ui/AudioService.h"

namespace game {

DB_REGISTER_COMPONENT(MasterAgent);

void MasterAgent::Reflect(eng::TypeInfo& t) { t.Field("TakeHitRatioByBoss", &MasterAgent::TakeHitRatioByBoss); }

void MasterAgent::Awake() {
  if (auto* owner = GetComponent<ActorRoot>()) {
    Owner = eng::Ref<ActorRoot>(owner);
    owner->MasterAgent = eng::Ref<ActorAgent>(this);
    owner->AType = ActorType::Master;
  }
  _machine.Add(MasterStateType::Home, std::make_unique<ActorStateHome>());
  _machine.Add(MasterStateType::Born, std::make_unique<ActorStateBorn>());
  _machine.Add(MasterStateType::Idle, std::make_unique<ActorStateIdle>());
  _machine.Add(MasterStateType::Move, std::make_unique<ActorStateMove>());
  _machine.Add(MasterStateType::Attack, std::make_unique<ActorStateAttack>());
  _machine.Add(MasterStateType::Laugh, std::make_unique<ActorStateLaugh>());
  _machine.Add(MasterStateType::BeHit, std::make_unique<ActorStateHitFly>());
  _machine.Add(MasterStateType::Dying, std::make_unique<ActorStateDying>());
  _machine.Add(MasterStateType::AttackCd, std::make_unique<ActorStateAttackCd>());
  _machine.Add(MasterStateType::Pause, std::make_unique<ActorStatePause>());
}

// Listeners hear of the switch after the old state's Exit and the new one's Enter have run, so
// CurStateType() already equals nextSt for them. States call this from their own Update and
// OnInput; the machine keeps the old object, so returning into it afterwards works.
void MasterAgent::SwitchState(MasterStateType nextSt, const StateParam& param) {
  _machine.Switch(Owner.Get(), this, nextSt, param);
  SwitchStateEvent.Invoke(nextSt);
}

void MasterAgent::OnBorn(const std::string& name) {
  if (ActorRoot* actor = Owner.Get())
    if (auto* hud = actor->HudCtr.Get()) {
      hud->ShowName(name);
      hud->ShowHp();
    }
  SwitchState(MasterStateType::Born);
}

// Unlike the duck's pause, this leaves the running state: its Exit runs and its progress is
// dropped. OnGoOn then starts from Idle, whatever was interrupted.
void MasterAgent::OnPause() { SwitchState(MasterStateType::Pause); }
void MasterAgent::OnGoOn() { SwitchState(MasterStateType::Idle); }
void MasterAgent::EnterDying() { SwitchState(MasterStateType::Dying); }

// The direction is stored before the state sees it, because Move reads CurOriInput in its Update.
// Zero input is passed on too: it tells Move that the stick was let go and makes Idle look for a
// target. During BeHit the stored direction keeps its last value.
void MasterAgent::RecvJoystickInput(eng::Vec3 input) {
  if (CurStateType() == MasterStateType::BeHit) return;
  CurOriInput = input;
  if (MasterStateBase* state = _machine.Current()) state->OnInput(input, Owner.Get(), this);
}

ActorRoot* MasterAgent::CheckTarget(ActorType only) const {
  ActorRoot* self = Owner.Get();
  if (!self) return nullptr;
  const eng::Vec3 pos = self->Position();
  const float reach = self->CurAttackDis;
  ActorRoot* best = nullptr;
  float bestDist = std::numeric_limits<float>::max();
  // The sphere finds colliders, not actor positions, so the ground distance is tested again below.
  // With a reach of 3, an actor standing 3.2 away whose collider juts into the sphere is listed
  // here but rejected there, as is one at exactly 3.
  for (eng::Collider* col :
       eng::Physics::OverlapSphere(pos, reach, static_cast<uint32_t>(eng::Layers::Mask("Player")))) {
    auto* other = col->GetGameObject()->GetComponent<ActorRoot>();
    // Without the self test, the player's own collider would win at distance 0 if it were in the
    // mask.
    if (!other || other == self || other->IsDying) continue;
    if (only != ActorType::None && other->AType != only) continue;
    const float d = StateActions::GroundDistance(pos, other->Position());
    if (d < reach && d < bestDist) {
      best = other;
      bestDist = d;
    }
  }
  return best;
}

void MasterAgent::OnTakeHit(const ActorHit& hit, int& damage) {
  ModeController* mode = ModeController::Current();
  ActorRoot* boss = mode ? mode->Boss() : nullptr;
  // Outside a running level, or once the boss is dying, the blow costs nothing and does not push.
  if (!mode || !mode->IsLevelRunning() || (boss && boss->IsDying)) {
    damage = 0;
    return;
  }
  // A blow during the knock-back leaves damage as it came in, but neither pushes again nor
  // restarts the state's 2 s limit.
  if (CurStateType() == MasterStateType::BeHit) return;
  ActorRoot* actor = Owner.Get();
  ActorMovement::ApplyKnockBack(actor, hit);
  SwitchState(MasterStateType::BeHit, hit.BehitAniName);
  NativeMgr::Instance()->DoVibrate();
}

void MasterAgent::Update() {
  ActorRoot* actor = Owner.Get();
  if (actor)
    if (AudioService* audio = AudioService::HasInstance() ? AudioService::Instance() : nullptr)
      if (audio->RootTf) audio->RootTf->SetPosition(actor->Position());
  _machine.Update(actor, this, eng::Time::DeltaTime());
}

}  // namespace game
