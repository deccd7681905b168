#pragma once
// The fight HUD of a chapter (UI state 0): the wave and remaining-duck
// counters, the short tips of the run, the three-buff offer with its
// rewarded double, the move guide's hand hint, and a pointer at the weapon
// button while the level recommends another weapon. Its buttons pause the
// fight and open the weapon window.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/config/BuffCfgEntry.h"
#include "game/modes/chapter/IPveMainWnd.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Image;
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;

class UIPveMainWnd : public UIWndBase, public IPveMainWnd {
 public:
  static constexpr const char* C_LevelInfoFmt = "第<Color=White>{0}/{1}</Color>波";
  static constexpr const char* C_RemainInfoFmt = "剩<Color=White>{0}/{1}</Color>";
  static constexpr const char* C_MultBuffOkLog = "------------------翻倍成功------------";
  static constexpr float C_BeginTipSeconds = 1.5f;
  static constexpr float C_OverTipSeconds = 1.73f;
  static constexpr float C_BuffTipSeconds = 1.25f;
  static constexpr float C_KillBossTipSeconds = 5.5f;
  static constexpr float C_BuffTipDelay = 0.2f;
  static constexpr float C_PointerShowSeconds = 3;

  eng::Ref<eng::GameObject> InfoPanelGo;
  eng::Ref<eng::Text> LevelInfoText;
  eng::Ref<eng::Text> RemainInfoText;
  eng::Ref<eng::GameObject> BeginTipPanelGo;
  eng::Ref<eng::Text> BeginTipText;
  eng::Ref<eng::Text> BeginTipText2;
  eng::Ref<eng::GameObject> SelBuffPanelGo;
  eng::Ref<eng::Image> B1IconImage, B2IconImage, B3IconImage;
  eng::Ref<eng::Text> B1DescText, B2DescText, B3DescText;
  eng::Ref<UIButton> B1SelBtn, B2SelBtn, B3SelBtn;
  eng::Ref<eng::GameObject> SelBuffMultPanelGo;
  eng::Ref<eng::Image> MultBuffIcon;
  eng::Ref<eng::Text> MultBuffText;
  eng::Ref<UIButton> NoMultBtn;
  eng::Ref<UIButton> MultAdBtn;
  eng::Ref<eng::GameObject> BuffTipPanelGo;
  eng::Ref<eng::Text> BuffTipText;
  eng::Ref<eng::GameObject> OverTipPanelGo;
  eng::Ref<eng::Text> OverTipText;
  eng::Ref<eng::GameObject> GuidPanelGo;
  eng::Ref<eng::GameObject> KillBossTipGo;
  eng::Ref<UIButton> PauseBtn;
  eng::Ref<UIButton> SelWeaponBtn;
  eng::Ref<eng::GameObject> _guideClickSelWeaponBtn;
  float _guideClickSelWeaponBtnIntervalIfNotSwitched = 5;
  float _guideClickSelWeaponBtnInterval = 10;

  static void Reflect(eng::TypeInfo& t);

  // --- what the chapter logic drives ---
  void ShowLevelInfoPanel(bool show) override;
  void UpdateLevelInfo(int level, int total) override;
  void UpdateRemainInfo(int remain, int total) override;
  void ShowBeginTipPanel(const std::string& text, const std::string& text2) override;
  void ShowOverTipPanel(const std::string& text) override;
  void ShowKillBossTipPanel() override;
  void ShowSelBuffPanel(const std::vector<BuffCfgEntry>& rows, SelBuffHandler handler) override;
  void ShowGuidPanel(bool show) override;
  void ShowBuffTipPanel(const std::string& text);

  // The pointer's routines: started by a recommendation, stopped by a wave's end.
  void OnShowUseRecommendWeaponGuide();
  void OnLevelEnd(int levelId);
  bool IsPointerLoopRunning() const { return _showGuideClickSelWeaponBtnRoutine.IsRunning(); }
  // The heal number of the last described heal row.
  int RealHealMaxHp() const { return _realHealMaxHp; }
  // The row index whose double choice is open; -1 when none.
  int MultChoiceIndex() const { return _multIdx; }

 protected:
  void OnShow() override;
  void OnHide() override;

 private:
  // Shows go for d seconds of real time; a later showing of the same panel
  // takes over, so an earlier timer does not cut it short.
  void ShowFor(const eng::Ref<eng::GameObject>& go, float d, int& serial);
  void Describe(const BuffCfgEntry& row, const eng::Ref<eng::Text>& text, const eng::Ref<eng::Image>& icon);
  void OnSelRow(int k);
  void TakeOnce();
  void TakeDouble();
  void Choose(int mult);
  void ShowPointerOnce(float d);
  float PointerInterval() const;
  eng::Routine PointerLoop();
  eng::Routine PointerOnce(float d);
  void StopPointerLoop();
  static void SetActive(const eng::Ref<eng::GameObject>& go, bool active);

  std::vector<BuffCfgEntry> _offer;
  SelBuffHandler _selHandler;
  int _multIdx = -1;
  bool _offerPending = false;  // shown and not chosen yet
  bool _adPending = false;
  int _realHealMaxHp = 0;
  int _beginTipSerial = 0, _overTipSerial = 0, _buffTipSerial = 0, _killBossSerial = 0;
  eng::RoutineHandle _showGuideClickSelWeaponBtnRoutine;
  eng::RoutineHandle _showGuideClickSelWeaponBtnSingleRoutine;
};

}  // namespace game
