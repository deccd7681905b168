#pragma once
// What the result windows of both modes share (UI state 1): the coin reward
// of the run, which the mode paid when it decided the result, doubled once
// by a rewarded video (the difference is paid when the video is watched; the
// coins fly from the button and the text follows when they land), and back
// home through the scene. The mode fills in what the run achieved and how
// the reward reads.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {

class FightScene;
class UIButton;

class UIFightOverWnd : public UIWndBase {
 public:
  eng::Ref<FightScene> Scene;  // handed over by the scene
  eng::Ref<UIButton> BackHomeBtn, MultRewardBtn, ShareBtn;
  eng::Ref<eng::Text> RewardText;

  // The shared fields, for the concrete window's Reflect.
  template <class W>
  static void ReflectShared(eng::TypeInfo& t);

  // The factor applied to the base reward, truncated toward zero.
  int RewardCoinCnt() const { return static_cast<int>(_rewardCoinCntFactor * static_cast<float>(_rewardCoinCnt)); }

 protected:
  void OnShow() override;

  // Fills the window with the run's result; answers the base reward (paid
  // already).
  virtual int ShowResult() = 0;
  // Writes RewardCoinCnt into the window.
  virtual void RefreshRewardText() = 0;

 private:
  void OnMultReward();
  void OnBackHome();

  int _rewardCoinCnt = 0;
  float _rewardCoinCntFactor = 1;
  bool _adPending = false;
  bool _left = false;
};

template <class W>
void UIFightOverWnd::ReflectShared(eng::TypeInfo& t) {
  t.Field("BackHomeBtn", &W::BackHomeBtn)
      .Field("MultRewardBtn", &W::MultRewardBtn)
      .Field("ShareBtn", &W::ShareBtn)
      .Field("RewardText", &W::RewardText);
}

}  // namespace game
