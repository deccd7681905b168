#pragma once
// The player character's behaviour: a state machine with one object per
// state (PlayerStates.h). The mode controller feeds it the stick direction
// every frame (RecvJoystickInput); the current state decides what it means.
// Each frame the audio listener follows the player, then the state updates.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/actors/ActorAgent.h"
#include "game/behaviour/MasterStateType.h"
#include "game/behaviour/PlayerStates.h"
#include "game/behaviour/StateMachine.h"

namespace eng {
class TypeInfo;
}

namespace game {

class MasterAgent : public ActorAgent {
 public:
  int32_t TakeHitRatioByBoss = 100;  // authored, not consulted
  eng::Ref<ActorRoot> Owner;
  // Raised after every switch with the new state.
  eng::Event<MasterStateType> SwitchStateEvent;
  eng::Vec3 CurOriInput{0};

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void Update() override;

  // Leaves the current state (if any) and enters nextSt; switching to the
  // current state leaves and enters it again.
  void SwitchState(MasterStateType nextSt, const StateParam& param = {});
  void OnPause() override;
  void OnGoOn() override;
  // Ignored while in BeHit.
  void RecvJoystickInput(eng::Vec3 input) override;
  // The nearest living enemy within CurAttackDis on the ground plane.
  ActorRoot* CheckTarget() const { return CheckTarget(ActorType::None); }
  // The same among actors of one kind only (None: any kind).
  ActorRoot* CheckTarget(ActorType only) const;
  MasterStateBase* GetState(MasterStateType type) const { return _machine.Get(type); }
  MasterStateBase* CurStateObj() const { return _machine.Current(); }
  MasterStateType CurStateType() const { return _machine.CurrentType(); }

  void OnTakeHit(const ActorHit& hit, int& damage) override;
  void OnBorn(const std::string& name) override;
  void EnterDying() override;

 private:
  StateMachine<MasterAgent, MasterStateType, MasterStateBase> _machine;
};

}  // namespace game
