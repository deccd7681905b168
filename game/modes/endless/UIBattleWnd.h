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

  static void Reflect(eng::TypeInfo& t);

  void UpdateLevelInfo(int level) override;
  void ShowBeginTipPanel(const std::string& tip) override;
  void ShowSelBuffPanel(const std::vector<BuffCfgEntry>& offer, SelBuffHandler handler) override;
  // Answered by the shared HUD.
  void ShowLevelInfoPanel(bool show) override { UIFightHudWnd::ShowLevelInfoPanel(show); }
  void UpdateRemainInfo(int remain, int total) override { UIFightHudWnd::UpdateRemainInfo(remain, total); }
  void ShowOverTipPanel(const std::string& tip) override { UIFightHudWnd::ShowOverTipPanel(tip); }
  void ShowGuidPanel(bool show) override { UIFightHudWnd::ShowGuidPanel(show); }

 protected:
  void OnShow() override;
};

}  // namespace game
