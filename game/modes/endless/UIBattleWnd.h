#pragma once
// The endless fight HUD (UI state 0): wave and remaining-duck counters, the
// wave start and clear tips, the first-battle hand guide, the buff choice
// with its ad doubling (UIFightHudWnd), and the pause and weapon buttons.
#include "game/modes/common/UIFightHudWnd.h"
#include "game/modes/endless/IBattleWnd.h"

namespace game {

class UIBattleWnd : public UIFightHudWnd, public IBattleWnd {
 public:
  static constexpr const char* C_LevelInfoFmt = "第<Color=White>{0}</Color>波";
  static constexpr const char* C_RemainInfoFmt = "剩<Color=White>{0}/{1}</Color>";
  static constexpr float C_BeginTipSeconds = 1.5f;
  static constexpr float C_OverTipSeconds = 1.73f;

  eng::Ref<eng::GameObject> InfoPanelGo;
  eng::Ref<eng::Text> LevelInfoText, RemainInfoText;
  eng::Ref<eng::GameObject> BeginTipPanelGo;
  eng::Ref<eng::Text> BeginTipText;
  eng::Ref<eng::GameObject> OverTipPanelGo;
  eng::Ref<eng::Text> OverTipText;
  eng::Ref<eng::GameObject> GuidPanelGo;
  eng::Ref<UIButton> PauseBtn, SelWeaponBtn;

  static void Reflect(eng::TypeInfo& t);

  void ShowLevelInfoPanel(bool show) override;
  void UpdateLevelInfo(int level) override;
  void UpdateRemainInfo(int remain, int total) override;
  void ShowBeginTipPanel(const std::string& tip) override;
  void ShowOverTipPanel(const std::string& tip) override;
  void ShowGuidPanel(bool show) override;
  void ShowSelBuffPanel(const std::vector<BuffCfgEntry>& offer, SelBuffHandler handler) override;

 protected:
  void OnShow() override;

 private:
  int _beginTipSerial = 0;
  int _overTipSerial = 0;
};

}  // namespace game
