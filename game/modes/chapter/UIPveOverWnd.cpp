/*
 * Fills the result window of a chapter run from the PveOverParam that SetResult stored beforehand.
 * ShowResult switches between the win and the fail half and returns the run's coin total.
 * RefreshRewardText writes the coin count and then has PlaceRewardCoin centre the pair again,
 * since the text's width changes with its digits.
 */
#include "game/modes/chapter/UIPveOverWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/TextFormat.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPveOverWnd);

void UIPveOverWnd::Reflect(eng::TypeInfo& t) {
  UIFightOverWnd::ReflectShared<UIPveOverWnd>(t);
  t.Field("FailTitleGo", &UIPveOverWnd::FailTitleGo)
      .Field("FailT1", &UIPveOverWnd::FailT1)
      .Field("FailT2", &UIPveOverWnd::FailT2)
      .Field("OkTitleGo", &UIPveOverWnd::OkTitleGo)
      .Field("OkPveIconImage", &UIPveOverWnd::OkPveIconImage)
      .Field("_rewardCoinIcon", &UIPveOverWnd::_rewardCoinIcon);
}

int UIPveOverWnd::ShowResult() {
  const PveOverParam& over = _result;
  if (eng::GameObject* ok = OkTitleGo.Get()) ok->SetActive(over.IsFinished);
  if (eng::GameObject* fail = FailTitleGo.Get()) fail->SetActive(!over.IsFinished);
  if (over.IsFinished) {
    if (eng::Image* icon = OkPveIconImage.Get()) icon->SetSpritePath(TextFormat(C_PveIconFmt, over.PveId));
  } else {
    // A run that ended at wave 7 of 10 shows 7 here and 3 waves still to go in FailT1.
    if (eng::Text* t = FailT2.Get()) t->SetText(TextFormat(C_FailT2Fmt, over.OverLevelIdx));
    if (eng::Text* t = FailT1.Get()) t->SetText(TextFormat(C_FailT1Fmt, over.TotalLevelCnt - over.OverLevelIdx));
  }
  return over.RewardCoinCnt + over.ExtGotCoinCnt;
}

void UIPveOverWnd::RefreshRewardText() {
  if (eng::Text* t = RewardText.Get()) t->SetText(TextFormat(C_RewardFmt, RewardCoinCnt()));
  // Must follow SetText: the placement measures the text that is showing now.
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
  // With centred pivots and text, a coin 60 wide and a text of 284 make a group of 360: the coin
  // goes to -150 and the text to 38, so they span -180 to 180 with the gap of 16 between them.
  coin->SetAnchoredPosition({(coinW - group) / 2, coin->AnchoredPosition().y});
  box->SetAnchoredPosition({(coinW + C_Gap) / 2, box->AnchoredPosition().y});
}

}  // namespace game
