#pragma once
// The over window (UI state 1): ducks beaten, the kill record, the wave
// reached and the coin reward (paid by the scene when the run ended), which a
// rewarded video doubles. Back home leaves through the scene (common's
// UIFightOverWnd). The records are written when it shows, in the same write
// as the reward.
#include "game/modes/common/UIFightOverWnd.h"
#include "game/modes/endless/BattleOverParam.h"

namespace game {

class UIOverWnd : public UIFightOverWnd {
 public:
  static constexpr const char* C_WndName = "UIOverWnd";
  static constexpr const char* C_TitleFmt = "能打{0}个鸭";
  static constexpr const char* C_HisMaxFmt = "历史最高记录<Color=#ffe44b>{0}</Color>个鸭";
  static constexpr const char* C_NewRecord = "新记录";
  static constexpr const char* C_CurLevelFmt = "打到第<Color=#fea005>{0}</Color>波";
  static constexpr const char* C_RewardFmt = "奖励金币<Color=#fea005>{0}</Color>";

  eng::Ref<eng::Text> TitleText, CurLevelIdText, HisMaxText;

  static void Reflect(eng::TypeInfo& t);

  // The run's result, handed over when the player falls; read when the window shows.
  void SetResult(const BattleOverParam& result) { _result = result; }

 protected:
  int ShowResult() override;
  void RefreshRewardText() override;

 private:
  BattleOverParam _result;
};

}  // namespace game
