#pragma once
// The result of a chapter run (UI state 1): the win title with the chapter's
// icon, or how far the run got; the coins won (paid when the result was
// decided), doubled once by a rewarded video; back home through the scene
// (common's UIFightOverWnd) is the only way on.
#include "engine/core/GameObject.h"
#include "game/modes/chapter/PveOverParam.h"
#include "game/modes/common/UIFightOverWnd.h"

namespace eng {
class Image;
class RectTransform;
}  // namespace eng

namespace game {

class UIPveOverWnd : public UIFightOverWnd {
 public:
  static constexpr const char* C_WndName = "UIPveOverWnd";
  static constexpr const char* C_PveIconFmt = "PveIcons/{0}";
  static constexpr const char* C_FailT2Fmt = "打到第<Color=#fea005><size=160>{0}</size></Color>波";
  static constexpr const char* C_FailT1Fmt = "还差{0}波可过关";
  static constexpr const char* C_RewardFmt = "奖励金币<Color=#fea005><size=160>{0}</size></Color>";

  eng::Ref<eng::GameObject> FailTitleGo;
  eng::Ref<eng::Text> FailT1;
  eng::Ref<eng::Text> FailT2;
  eng::Ref<eng::GameObject> OkTitleGo;
  eng::Ref<eng::Image> OkPveIconImage;
  // The coin drawn before the reward text (authored).
  eng::Ref<eng::RectTransform> _rewardCoinIcon;

  static void Reflect(eng::TypeInfo& t);

  // The run's result, handed over when it is decided; read when the window shows.
  void SetResult(const PveOverParam& result) { _result = result; }
  const PveOverParam& Result() const { return _result; }

 protected:
  int ShowResult() override;
  void RefreshRewardText() override;

 private:
  void PlaceRewardCoin();

  PveOverParam _result;
};

}  // namespace game
