/*
 * Times the two first-battle hints. Start arms them from the battle count and the wave number, and
 * Update, called for each frame of a running wave, starts each clock at the first movement and
 * lets it run on even if the player stops.
 */
#include "game/modes/endless/BattleGuides.h"

#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/modes/endless/IBattleWnd.h"
#include "game/persistence/DataMgr.h"

namespace game {

void BattleGuides::Start(int levelId, bool withHandGuide, IBattleWnd* wnd) {
  const bool firstBattle = DataMgr::Instance()->BattledCnt() == 0;
  if (withHandGuide) {
    // Waves 2 and 3 get the attack hint but no hand guide.
    _isHandGuid = firstBattle && levelId == 1;
    _isHandGuidTicked = false;
    _handGuidPassedTime = 0;
    if (_isHandGuid && wnd) wnd->ShowGuidPanel(true);
  }
  _isDialogGuid = firstBattle && levelId >= 1 && levelId <= 3;
  _isDialogGuidTicked = false;
  _dialogGuidWaitedTime = 0;
}

void BattleGuides::Update(float dt, bool moving, IBattleWnd* wnd, ActorRoot* master) {
  if (!_isHandGuidTicked && moving) _isHandGuidTicked = true;
  if (_isHandGuidTicked && _isHandGuid) {
    _handGuidPassedTime += dt;
    if (_handGuidPassedTime >= C_HandGuideSeconds) {
      if (wnd) wnd->ShowGuidPanel(false);
      _isHandGuid = false;
    }
  }

  if (!_isDialogGuidTicked && moving) _isDialogGuidTicked = true;
  if (!_isDialogGuidTicked || !_isDialogGuid) return;
  _dialogGuidWaitedTime += dt;
  if (_dialogGuidWaitedTime > C_AtkHintSeconds) {
    // Cleared before speaking, so the bubble comes once per wave start; Start arms it again for
    // the next wave up to 3.
    _isDialogGuid = false;
    if (master)
      if (ActorHud* hud = master->HudCtr.Get()) hud->ShowDialog(C_AtkHint);
  }
}

}  // namespace game
