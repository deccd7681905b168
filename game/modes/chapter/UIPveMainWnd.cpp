/*
 * Adds the chapter's own tips and the weapon-button pointer to the shared fight HUD. OnShow hooks
 * two events of the run: a weapon recommendation starts the pointer loop and a level's end stops
 * it. The loop and each single showing are separate routines with their own handles, and both have
 * to be stopped together.
 */
#include "game/modes/chapter/UIPveMainWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/TextFormat.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/chapter/RecommendedWeapon.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPveMainWnd);

void UIPveMainWnd::Reflect(eng::TypeInfo& t) {
  UIFightHudWnd::ReflectShared<UIPveMainWnd>(t);
  t.Field("BeginTipText2", &UIPveMainWnd::BeginTipText2)
      .Field("KillBossTipGo", &UIPveMainWnd::KillBossTipGo)
      .Field("_guideClickSelWeaponBtn", &UIPveMainWnd::_guideClickSelWeaponBtn)
      .Field("_guideClickSelWeaponBtnIntervalIfNotSwitched", &UIPveMainWnd::_guideClickSelWeaponBtnIntervalIfNotSwitched)
      .Field("_guideClickSelWeaponBtnInterval", &UIPveMainWnd::_guideClickSelWeaponBtnInterval);
}

void UIPveMainWnd::OnShow() {
  ShowShared();
  SetActive(KillBossTipGo, false);
  SetActive(_guideClickSelWeaponBtn, false);
  // The scene must have handed over the run before the window shows; otherwise nothing is hooked
  // and the pointer never starts.
  if (PveLogic* run = Run.Get()) {
    Hook(run->ShowUseRecommendWeaponGuideEvent, [this] { OnShowUseRecommendWeaponGuide(); });
    Hook(run->LevelEndEvent, [this](int lv) { OnLevelEnd(lv); });
  }
}

void UIPveMainWnd::OnHide() {
  // Routines of this window end with its object; forget their handles.
  _showGuideClickSelWeaponBtnRoutine = {};
  _showGuideClickSelWeaponBtnSingleRoutine = {};
}

// --- counters and tips ---

void UIPveMainWnd::UpdateLevelInfo(int level, int total) {
  SetText(LevelInfoText, TextFormat(C_LevelInfoFmt, level, total));
}

void UIPveMainWnd::ShowBeginTipPanel(const std::string& text, const std::string& text2) {
  SetText(BeginTipText, text);
  SetText(BeginTipText2, text2);
  ShowBeginTip();
}

void UIPveMainWnd::ShowKillBossTipPanel() { ShowFor(KillBossTipGo, C_KillBossTipSeconds, _killBossSerial); }

void UIPveMainWnd::ShowSelBuffPanel(const std::vector<BuffCfgEntry>& rows, SelBuffHandler handler) {
  ShowBuffChoice(rows, std::move(handler));
}

// --- the pointer at the weapon button ---

float UIPveMainWnd::PointerInterval() const {
  // The loop's wait includes the showing itself: with the default fields, 3 + 5 = 8 seconds until
  // the player has changed weapon in a fight, then 3 + 10 = 13.
  return C_PointerShowSeconds +
         (RecommendedWeapon::HasSwitchedWeaponInBattle() ? _guideClickSelWeaponBtnInterval : _guideClickSelWeaponBtnIntervalIfNotSwitched);
}

void UIPveMainWnd::StopPointerLoop() {
  if (_showGuideClickSelWeaponBtnRoutine.IsRunning()) StopRoutine(_showGuideClickSelWeaponBtnRoutine);
  _showGuideClickSelWeaponBtnRoutine = {};
  // Stopping the loop does not stop a showing it started. A stopped showing never reaches its own
  // hiding line, so the pointer is hidden explicitly below.
  if (_showGuideClickSelWeaponBtnSingleRoutine.IsRunning()) StopRoutine(_showGuideClickSelWeaponBtnSingleRoutine);
  _showGuideClickSelWeaponBtnSingleRoutine = {};
  SetActive(_guideClickSelWeaponBtn, false);
}

void UIPveMainWnd::OnShowUseRecommendWeaponGuide() {
  // An inactive window starts no loop; the recommendation is dropped, not kept for later.
  if (!GetGameObject()->ActiveInHierarchy()) return;
  StopPointerLoop();
  _showGuideClickSelWeaponBtnRoutine = StartRoutine(PointerLoop());
}

void UIPveMainWnd::OnLevelEnd(int) { StopPointerLoop(); }

void UIPveMainWnd::ShowPointerOnce(float d) {
  if (_showGuideClickSelWeaponBtnSingleRoutine.IsRunning()) StopRoutine(_showGuideClickSelWeaponBtnSingleRoutine);
  _showGuideClickSelWeaponBtnSingleRoutine = StartRoutine(PointerOnce(d));
}

eng::Routine UIPveMainWnd::PointerOnce(float d) {
  // Switching off and on makes a pointer that is already visible start over, along with whatever
  // begins on enable.
  SetActive(_guideClickSelWeaponBtn, false);
  SetActive(_guideClickSelWeaponBtn, true);
  co_await eng::WaitSeconds(d);
  SetActive(_guideClickSelWeaponBtn, false);
}

eng::Routine UIPveMainWnd::PointerLoop() {
  // The first showing needs no check, since the event that starts the loop already reports a
  // different weapon.
  ShowPointerOnce(C_PointerShowSeconds);
  while (true) {
    co_await eng::WaitSeconds(PointerInterval());
    int recommended = 0;
    // Holding the recommended weapon only skips this turn. The loop runs on, so changing to
    // another weapon brings the pointer back at a later turn; PointerInterval is also read anew
    // each time.
    if (!RecommendedWeapon::IsUsingRecommendedWeapon(recommended)) ShowPointerOnce(C_PointerShowSeconds);
  }
}

}  // namespace game
