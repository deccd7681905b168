#pragma once
// The result of a chapter run (UI state 1): the win title with the chapter's
// icon, or how far the run got; the coins won, doubled once by a rewarded
// video; back home pays them. Leaving is the only way on, and pays once.
#include "engine/core/GameObject.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Image;
class RectTransform;
class Text;
class TypeInfo;
}  // namespace eng

namespace game {

class UIButton;

class UIPveOverWnd : public UIWndBase {
 public:
  static constexpr const char* C_PveIconFmt = "PveIcons/{0}";
  static constexpr const char* C_FailT2Fmt = "打到第<Color=#fea005><size=160>{0}</size></Color>波";
  static constexpr const char* C_FailT1Fmt = "还差{0}波可过关";
  static constexpr const char* C_RewardFmt = "奖励金币<Color=#fea005><size=160>{0}</size></Color>";

  eng::Ref<UIButton> BackHomeBtn;
  eng::Ref<UIButton> MultRewardBtn;
  eng::Ref<UIButton> ShareBtn;
  eng::Ref<eng::GameObject> FailTitleGo;
  eng::Ref<eng::Text> FailT1;
  eng::Ref<eng::Text> FailT2;
  eng::Ref<eng::GameObject> OkTitleGo;
  eng::Ref<eng::Image> OkPveIconImage;
  eng::Ref<eng::Text> RewardText;
  // The coin drawn before the reward text (authored).
  eng::Ref<eng::RectTransform> _rewardCoinIcon;

  static void Reflect(eng::TypeInfo& t);

  // The factor applied to the base reward, truncated toward zero.
  int RewardCoinCnt() const { return static_cast<int>(_rewardCoinCntFactor * static_cast<float>(_rewardCoinCnt)); }
  int BaseRewardCoinCnt() const { return _rewardCoinCnt; }
  float RewardCoinCntFactor() const { return _rewardCoinCntFactor; }

 protected:
  void OnShow() override;

 private:
  void RefreshRewardText();
  void PlaceRewardCoin();
  void OnMultReward();
  void OnBackHome();

  int _rewardCoinCnt = 0;
  float _rewardCoinCntFactor = 1;
  bool _adPending = false;
  bool _paid = false;
};

}  // namespace game
