#pragma once
// The fight HUD of a chapter (UI state 0): the wave and remaining-duck
// counters, the short tips of the run, the three-buff offer with its
// rewarded double (UIFightHudWnd), the move guide's hand hint, the
// kill-the-boss tip, and a pointer at the weapon button while the level
// recommends another weapon. Its buttons pause the fight and open the
// weapon window.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "game/modes/chapter/IPveMainWnd.h"
#include "game/modes/common/UIFightHudWnd.h"

namespace game {

class PveLogic;

class UIPveMainWnd : public UIFightHudWnd, public IPveMainWnd {
 public:
  eng::Ref<PveLogic> Run;  // handed over by the scene: the run whose events it follows
  static constexpr const char* C_LevelInfoFmt = "第<Color=White>{0}/{1}</Color>波";
  static constexpr float C_KillBossTipSeconds = 5.5f;
  static constexpr float C_PointerShowSeconds = 3;

  eng::Ref<eng::Text> BeginTipText2;
  eng::Ref<eng::GameObject> KillBossTipGo;
  eng::Ref<eng::GameObject> _guideClickSelWeaponBtn;
  float _guideClickSelWeaponBtnIntervalIfNotSwitched = 5;
  float _guideClickSelWeaponBtnInterval = 10;

  static void Reflect(eng::TypeInfo& t);

  // --- what the chapter logic drives ---
  void UpdateLevelInfo(int level, int total) override;
  void ShowBeginTipPanel(const std::string& text, const std::string& text2) override;
  void ShowKillBossTipPanel() override;
  void ShowSelBuffPanel(const std::vector<BuffCfgEntry>& rows, SelBuffHandler handler) override;
  // Answered by the shared HUD.
  void ShowLevelInfoPanel(bool show) override { UIFightHudWnd::ShowLevelInfoPanel(show); }
  void UpdateRemainInfo(int remain, int total) override { UIFightHudWnd::UpdateRemainInfo(remain, total); }
  void ShowOverTipPanel(const std::string& text) override { UIFightHudWnd::ShowOverTipPanel(text); }
  void ShowGuidPanel(bool show) override { UIFightHudWnd::ShowGuidPanel(show); }

  // The pointer's routines: started by a recommendation, stopped by a wave's end.
  void OnShowUseRecommendWeaponGuide();
  void OnLevelEnd(int levelId);
  bool IsPointerLoopRunning() const { return _showGuideClickSelWeaponBtnRoutine.IsRunning(); }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  void ShowPointerOnce(float d);
  float PointerInterval() const;
  eng::Routine PointerLoop();
  eng::Routine PointerOnce(float d);
  void StopPointerLoop();

  int _killBossSerial = 0;
  eng::RoutineHandle _showGuideClickSelWeaponBtnRoutine;
  eng::RoutineHandle _showGuideClickSelWeaponBtnSingleRoutine;
};

}  // namespace game
