#pragma once
// The over window (UI state 1): ducks beaten, the kill record, the wave
// reached and the coin reward, which a rewarded video doubles. Back home
// pays the reward and leaves. The records are written when it shows.
#include "game/ui/UIWndBase.h"

namespace eng {
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;

class UIOverWnd : public UIWndBase {
 public:
  static constexpr const char* C_TitleFmt = "能打{0}个鸭";
  static constexpr const char* C_HisMaxFmt = "历史最高记录<Color=#ffe44b>{0}</Color>个鸭";
  static constexpr const char* C_NewRecord = "新记录";
  static constexpr const char* C_CurLevelFmt = "打到第<Color=#fea005>{0}</Color>波";
  static constexpr const char* C_RewardFmt = "奖励金币<Color=#fea005>{0}</Color>";

  eng::Ref<UIButton> BackHomeBtn, MultRewardBtn, ShareBtn;
  eng::Ref<eng::Text> TitleText, CurLevelIdText, HisMaxText, RewardText;

  static void Reflect(eng::TypeInfo& t);
  int RewardCoinCnt() const { return static_cast<int>(static_cast<float>(_rewardCoinCnt) * _rewardCoinCntFactor); }

 protected:
  void OnShow() override;

 private:
  void RefreshReward();
  void OnMultReward();
  void OnBackHome();

  int _rewardCoinCnt = 0;
  float _rewardCoinCntFactor = 1;
  bool _paid = false;
  bool _adPending = false;
};

}  // namespace game
