/*
 * Prompts the player to let go and attack. State changes of the player set _isTiming and count
 * attacks, while the routine Run adds up moving time and shows the bubble; _hasCompleted ends
 * both.
 */
#include "game/modes/chapter/AtkGuide.h"

#include "engine/core/Time.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/behaviour/MasterAgent.h"

namespace game {

namespace {
MasterAgent* AgentOf(ActorRoot* master) {
  return master ? dynamic_cast<MasterAgent*>(master->MasterAgent.Get()) : nullptr;
}
}  // namespace

PveLogic::AtkGuide::AtkGuide(PveLogic* owner, ActorRoot* master) : _pveLogic(owner), _master(master) {
  if (MasterAgent* agent = AgentOf(master))
    _switchSub = agent->SwitchStateEvent.Subscribe(owner, [this](MasterStateType st) { OnSwitchState(st); });
  if (owner) _routine = owner->StartRoutine(Run());
}

void PveLogic::AtkGuide::Destroy() {
  // Run reads this object's members, so it has to stop before they go. The destructor calls this
  // too.
  eng::RoutineScheduler::Stop(_routine);
  _pveLogic = nullptr;
  _switchSub.Reset();
  _master.Reset();
}

void PveLogic::AtkGuide::OnSwitchState(MasterStateType st) {
  if (_hasCompleted) return;
  switch (st) {
    case MasterStateType::Idle:
    case MasterStateType::Laugh: _isTiming = false; break;
    case MasterStateType::Move: _isTiming = true; break;
    case MasterStateType::Attack:
      // With MaxAtkCnt at 5, the fifth attack makes 5 > 4 true and completes the guide.
      if (++_hasAtkCnt > MaxAtkCnt - 1) _hasCompleted = true;
      break;
    default: break;
  }
}

eng::Routine PveLogic::AtkGuide::Run() {
  float t = 0;
  while (!_hasCompleted) {
    if (_isTiming) {
      t += eng::Time::DeltaTime();
      if (t > ShowGuideDelayTime) {
        ActorRoot* master = _master.Get();
        MasterAgent* agent = AgentOf(master);
        // A duck in reach, not the boss: the bubble teaches the duck fight.
        if (agent && agent->CurStateType() == MasterStateType::Move && agent->CheckTarget(ActorType::NPC)) {
          // Moving time starts over after each bubble. In the other branch it is kept, so the
          // check repeats every CheckEnemyInterval without another full delay.
          t = 0;
          if (ActorHud* hud = master->HudCtr.Get()) hud->ShowDialog(C_Dialog);
          ++_shownCnt;
          co_await eng::WaitSeconds(C_DialogTime);
        } else {
          co_await eng::WaitSeconds(CheckEnemyInterval);
        }
      }
    } else {
      t = 0;
    }
    co_await eng::NextFrame();
  }
}

}  // namespace game
