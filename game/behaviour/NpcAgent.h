#pragma once
// A duck's behaviour: states that decide for themselves when to hand over
// (DuckStates.h). It remembers nothing but its state and asks the mode
// controller for the player it chases. Pausing freezes the machine where it
// is; the body and a running swing go on.
#include <string>

#include "engine/core/Object.h"
#include "game/actors/ActorAgent.h"
#include "game/behaviour/AIStateType.h"
#include "game/behaviour/DuckStates.h"
#include "game/behaviour/StateMachine.h"

namespace eng {
class TypeInfo;
}

namespace game {

class NpcAgent : public ActorAgent {
 public:
  static constexpr const char* C_RepeatSwitchLog = "重复切换AI状态";
  static constexpr const char* C_NotRegisteredLog = "未注册AI状态";

  eng::Ref<ActorRoot> Owner;
  bool IsPause = false;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void Update() override;

  // Logs and changes nothing for the current type or an unregistered one.
  void ChangeState(AIStateType newStateType, const StateParam& param = {});
  // Sent to the last ducks of a wave that takes too long: it stops idling
  // and walks to the player half as fast again, for the rest of its life.
  void CallToPlayer();
  bool IsCalled() const { return _called; }

  void OnPause() override { IsPause = true; }
  void OnGoOn() override { IsPause = false; }
  ActorRoot* GetMaster() const;
  AIState* GetState(AIStateType type) const { return _machine.Get(type); }
  AIStateType CurRunningStateType() const { return _machine.CurrentType(); }

  void OnTakeHit(const ActorHit& hit, int& damage) override;
  void OnBorn(const std::string& name) override;
  void EnterDying() override;

 private:
  StateMachine<NpcAgent, AIStateType, AIState> _machine;
  bool _called = false;
};

}  // namespace game
