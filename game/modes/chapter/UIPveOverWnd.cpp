#include "game/modes/chapter/UIPveOverWnd.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/foundation/GUtil.h"
#include "game/modes/chapter/PveFlowCalls.h"
#include "game/modes/chapter/PveOverParam.h"
#include "game/modes/chapter/PveText.h"
#include "game/persistence/DataMgr.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIFlyElementSys.h"

namespace game {

DB_REGISTER_COMPONENT(UIPveOverWnd);

void UIPveOverWnd::Reflect(eng::TypeInfo& t) {
  t.Field("BackHomeBtn", &UIPveOverWnd::BackHomeBtn)
      .Field("MultRewardBtn", &UIPveOverWnd::MultRewardBtn)
      .Field("ShareBtn", &UIPveOverWnd::ShareBtn)
      .Field("FailTitleGo", &UIPveOverWnd::FailTitleGo)
      .Field("FailT1", &UIPveOverWnd::FailT1)
      .Field("FailT2", &UIPveOverWnd::FailT2)
      .Field("OkTitleGo", &UIPveOverWnd::OkTitleGo)
      .Field("OkPveIconImage", &UIPveOverWnd::OkPveIconImage)
      .Field("RewardText", &UIPveOverWnd::RewardText)
      .Field("_rewardCoinIcon", &UIPveOverWnd::_rewardCoinIcon);
}

void UIPveOverWnd::OnShow() {
  if (UIButton* b = BackHomeBtn.Get()) Hook(b->OnClickEvent, [this] { OnBackHome(); });
  if (UIButton* b = MultRewardBtn.Get()) {
    b->GetGameObject()->SetActive(true);
    Hook(b->OnClickEvent, [this] { OnMultReward(); });
  }
  _paid = false;
  _adPending = false;
  const PveOverParam& over = PveFlowCalls::OverParam();
  _rewardCoinCnt = over.RewardCoinCnt + over.ExtGotCoinCnt;
  if (eng::GameObject* ok = OkTitleGo.Get()) ok->SetActive(over.IsFinished);
  if (eng::GameObject* fail = FailTitleGo.Get()) fail->SetActive(!over.IsFinished);
  if (over.IsFinished) {
    if (eng::Image* icon = OkPveIconImage.Get()) icon->SetSpritePath(PveFormat(C_PveIconFmt, over.PveId));
  } else {
    if (eng::Text* t = FailT2.Get()) t->SetText(PveFormat(C_FailT2Fmt, over.OverLevelIdx));
    if (eng::Text* t = FailT1.Get()) t->SetText(PveFormat(C_FailT1Fmt, over.TotalLevelCnt - over.OverLevelIdx));
  }
  _rewardCoinCntFactor = 1;
  RefreshRewardText();
  GASys::Instance()->GameOver();
  // Sharing has no action on any channel; the mini-game channel shows it.
  if (UIButton* b = ShareBtn.Get()) b->GetGameObject()->SetActive(GUtil::GetChannelType() == ChannelType::DYMiniGame);
}

void UIPveOverWnd::RefreshRewardText() {
  if (eng::Text* t = RewardText.Get()) t->SetText(PveFormat(C_RewardFmt, RewardCoinCnt()));
  PlaceRewardCoin();
}

// The coin sits just before the reward text and the pair is centred on its
// row, however many digits the reward has.
void UIPveOverWnd::PlaceRewardCoin() {
  constexpr float C_Gap = 16;
  eng::Text* t = RewardText.Get();
  eng::RectTransform* coin = _rewardCoinIcon.Get();
  eng::RectTransform* box = t ? t->GetComponent<eng::RectTransform>() : nullptr;
  if (!box || !coin) return;
  const float coinW = coin->Size().x;
  const float group = coinW + C_Gap + t->PreferredWidth();
  coin->SetAnchoredPosition({(coinW - group) / 2, coin->AnchoredPosition().y});
  box->SetAnchoredPosition({(coinW + C_Gap) / 2, box->AnchoredPosition().y});
}

void UIPveOverWnd::OnMultReward() {
  if (_adPending || _paid || _rewardCoinCntFactor != 1) return;
  AdMgr* ads = AdMgr::Instance();
  if (!ads) return;
  _adPending = true;
  eng::Ref<UIPveOverWnd> self(this);
  ads->ShowAd(AdType::RewardVideo, "", [self](const AdSessionResult& r) {
    UIPveOverWnd* w = self.Get();
    if (!w) return;
    w->_adPending = false;
    if (!r.IsRewardEfftive || w->_paid) return;
    w->_rewardCoinCntFactor *= 2;
    eng::Vec3 from{0};
    if (UIButton* b = w->MultRewardBtn.Get()) {
      from = b->GetTransform()->Position();
      b->GetGameObject()->SetActive(false);
    }
    float delay = UIFlyElementSys::Instance()->PlayFlyCoinEffect(from);
    DelayCallUtil::DelayCall(delay, [self] {
      if (UIPveOverWnd* wnd = self.Get()) wnd->RefreshRewardText();
    }, true);
    GASys::Instance()->MultCoin(w->_rewardCoinCnt);
  }, "tag");
}

void UIPveOverWnd::OnBackHome() {
  if (_paid) return;
  _paid = true;
  DataMgr::Instance()->ChangeOwnCoin(RewardCoinCnt());
  PveFlowCalls::OnLeave();
}

}  // namespace game
