/*
 * Runs one revive offer from showing to decision. Showing clears _decided, hooks both buttons and
 * starts the countdown; whichever of the revive click, the cancel click or the countdown's end
 * comes first sets _decided, and the later ones return early. The outcome then goes to the scene
 * as a revival or a game over.
 */
#include "game/modes/common/UIReviveOfferWnd.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/modes/common/FightScene.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIButton.h"

namespace game {

void UIReviveOfferWnd::OnShow() {
  _decided = false;
  if (UIButton* b = ReviveBtn.Get()) Hook(b->OnClickEvent, [this] { OnReviveBtn(); });
  if (UIButton* b = CancelBtn.Get()) Hook(b->OnClickEvent, [this] { OnCancelBtn(); });
  _countDown = StartRoutine(CountDown());
}

void UIReviveOfferWnd::OnHide() { _countDown = {}; }

void UIReviveOfferWnd::Revive() {
  if (FightScene* s = Scene.Get()) s->OnReviveVideoPaid();
}

void UIReviveOfferWnd::GameOver() {
  if (FightScene* s = Scene.Get()) s->OnOver();
}

eng::Routine UIReviveOfferWnd::CountDown() {
  // Counts 5, 4, 3, 2, 1 with a second after each number, so Over comes about five seconds after
  // showing and 0 is not displayed.
  for (int n = C_CountDownFrom; n >= 1; --n) {
    if (AudioService* audio = AudioService::Instance()) audio->PlayUIAudio(C_HeartSound);
    if (eng::Text* t = CountDownText.Get()) t->SetText(std::to_string(n));
    co_await eng::WaitSeconds(1);
  }
  Over();
}

void UIReviveOfferWnd::StopCountDown() {
  if (_countDown.IsRunning()) StopRoutine(_countDown);
  _countDown = {};
}

void UIReviveOfferWnd::Over() {
  if (_decided) return;
  _decided = true;
  GameOver();
}

void UIReviveOfferWnd::OnCancelBtn() {
  if (_decided) return;
  StopCountDown();
  Over();
}

void UIReviveOfferWnd::OnReviveBtn() {
  if (_decided) return;
  // Set before the ad is asked for, so a cancel click or a second revive click during the video
  // changes nothing; from here the ad's answer alone picks the outcome.
  _decided = true;
  StopCountDown();
  AdMgr* ads = AdMgr::Instance();
  if (!ads) {
    GameOver();
    return;
  }
  // The answer may come after the window is gone (the scene changes under a
  // video); then there is nobody left to revive.
  eng::Ref<UIReviveOfferWnd> self(this);
  ads->ShowAd(AdType::RewardVideo, "", [self](const AdSessionResult& r) {
    UIReviveOfferWnd* w = self.Get();
    if (!w) return;
    if (r.IsRewardEfftive) {
      eng::Log::Info(C_ReviveLog);
      w->Revive();
      GASys::Instance()->Relive();
    } else {
      w->GameOver();
    }
  }, "tag");
}

}  // namespace game
