/*
 * Runs the shared result window: OnShow resets the state, takes the base reward from the mode's
 * ShowResult and has RefreshRewardText write it. A watched video raises the factor from 1 to 2 and
 * pays the difference, and the way home goes through the scene. _left and the factor guard both
 * paths, so each takes effect once per show.
 */
#include "game/modes/common/UIFightOverWnd.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/foundation/GUtil.h"
#include "game/modes/common/FightScene.h"
#include "game/persistence/DataMgr.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIFlyElementSys.h"

namespace game {

void UIFightOverWnd::OnShow() {
  _left = false;
  _adPending = false;
  if (UIButton* b = BackHomeBtn.Get()) Hook(b->OnClickEvent, [this] { OnBackHome(); });
  if (UIButton* b = MultRewardBtn.Get()) {
    // A doubled reward hides this button, so a new show must bring it back.
    b->GetGameObject()->SetActive(true);
    Hook(b->OnClickEvent, [this] { OnMultReward(); });
  }
  // Sharing has no action on any channel: only the mini-game channel, whose
  // host offers it, shows the button, so no player elsewhere taps a dead one.
  if (UIButton* b = ShareBtn.Get()) b->GetGameObject()->SetActive(GUtil::GetChannelType() == ChannelType::DYMiniGame);
  _rewardCoinCntFactor = 1;
  // Must come before RefreshRewardText, whose amount is this base times the factor.
  _rewardCoinCnt = ShowResult();
  RefreshRewardText();
  GASys::Instance()->GameOver();
}

void UIFightOverWnd::OnMultReward() {
  if (_adPending || _left || _rewardCoinCntFactor != 1) return;
  AdMgr* ads = AdMgr::Instance();
  if (!ads) return;
  _adPending = true;
  eng::Ref<UIFightOverWnd> self(this);
  ads->ShowAd(
      AdType::RewardVideo, "",
      [self](const AdSessionResult& r) {
        UIFightOverWnd* w = self.Get();
        if (!w) return;
        // Cleared before the result is judged, so after a failed video the button can be tapped
        // again.
        w->_adPending = false;
        if (!r.IsRewardEfftive || w->_left || w->_rewardCoinCntFactor != 1) return;
        // The base was paid with the result: the video pays the difference.
        const int paid = w->RewardCoinCnt();
        // With a base of 50, paid is 50, the doubled factor makes RewardCoinCnt 100, and more is
        // 50.
        w->_rewardCoinCntFactor *= 2;
        const int more = w->RewardCoinCnt() - paid;
        DataMgr::Instance()->ChangeOwnCoin(more);
        eng::Log::Info("UIFightOverWnd: the video pays " + std::to_string(more) + " coins more");
        eng::Vec3 from{0};
        if (UIButton* b = w->MultRewardBtn.Get()) {
          from = b->GetTransform()->Position();
          b->GetGameObject()->SetActive(false);
        }
        const float delay = UIFlyElementSys::Instance()->PlayFlyCoinEffect(from);
        DelayCallUtil::DelayCall(
            delay,
            [self] {
              if (UIFightOverWnd* wnd = self.Get()) wnd->RefreshRewardText();
            },
            true);
        GASys::Instance()->MultCoin(w->_rewardCoinCnt);
      },
      "tag");
}

void UIFightOverWnd::OnBackHome() {
  if (_left) return;
  // Also stops a video that ends after this tap from paying.
  _left = true;
  if (FightScene* s = Scene.Get()) s->OnLeave();
}

}  // namespace game
