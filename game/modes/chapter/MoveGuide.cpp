/*
 * Drives the hand hint from the player's state changes alone, with no work per frame. The limit is
 * therefore tested when the player moves or attacks, not while the hint is in view. Without an
 * agent nothing is subscribed and the guide never completes.
 */
#include "game/modes/chapter/MoveGuide.h"

#include "engine/core/Time.h"
#include "game/actors/ActorRoot.h"
#include "game/behaviour/MasterAgent.h"
#include "game/modes/chapter/IPveMainWnd.h"

namespace game {

PveLogic::MoveGuide::MoveGuide(PveLogic* owner, ActorRoot* master) : _pveLogic(owner), _master(master) {
  if (auto* agent = master ? dynamic_cast<MasterAgent*>(master->MasterAgent.Get()) : nullptr)
    _switchSub = agent->SwitchStateEvent.Subscribe(owner, [this](MasterStateType st) { OnSwitchState(st); });
}

void PveLogic::MoveGuide::Destroy() {
  _pveLogic = nullptr;
  _switchSub.Reset();
  _master.Reset();
}

void PveLogic::MoveGuide::OnSwitchState(MasterStateType st) {
  if (_hasCompleted || !_pveLogic) return;
  IPveMainWnd* wnd = _pveLogic->MainWnd();
  const float now = static_cast<float>(eng::Time::TimeSinceStart());
  switch (st) {
    case MasterStateType::Idle:
    case MasterStateType::Laugh:
      if (wnd) wnd->ShowGuidPanel(true);
      _tempTime = now;
      break;
    case MasterStateType::Move:
    case MasterStateType::Attack:
      if (wnd) wnd->ShowGuidPanel(false);
      _showDuration += now - _tempTime;
      // Completion comes right after the hint was hidden, so the early return above cannot leave
      // it on screen.
      if (_showDuration >= Duration) _hasCompleted = true;
      break;
    default: break;
  }
}

}  // namespace game
