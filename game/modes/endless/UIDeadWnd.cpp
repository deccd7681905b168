#include "game/modes/endless/UIDeadWnd.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/modes/endless/BattleScene.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIDeadWnd);

void UIDeadWnd::Reflect(eng::TypeInfo& t) {
  t.Field("ReviveBtn", &UIDeadWnd::ReviveBtn)
      .Field("CancelBtn", &UIDeadWnd::CancelBtn)
      .Field("CountDownText", &UIDeadWnd::CountDownText);
}

void UIDeadWnd::OnShow() {
  _decided = false;
  if (UIButton* b = ReviveBtn.Get()) Hook(b->OnClickEvent, [this] { OnReviveBtn(); });
  if (UIButton* b = CancelBtn.Get())
    Hook(b->OnClickEvent, [this] {
      StopCountDown();
      Over();
    });
  _countDown = StartRoutine(CountDown());
}

void UIDeadWnd::OnHide() { _countDown = {}; }

eng::Routine UIDeadWnd::CountDown() {
  for (int n = C_CountDownFrom; n >= 1; --n) {
    if (eng::Text* t = CountDownText.Get()) t->SetText(std::to_string(n));
    if (AudioService* audio = AudioService::Instance()) audio->PlayUIAudio(C_HeartSound);
    co_await eng::WaitSeconds(1);
  }
  Over();
}

void UIDeadWnd::StopCountDown() {
  if (_countDown.IsRunning()) StopRoutine(_countDown);
  _countDown = {};
}

void UIDeadWnd::Over() {
  if (_decided) return;
  _decided = true;
  if (BattleScene* s = BattleScene::Instance()) s->OnOver();
}

void UIDeadWnd::OnReviveBtn() {
  if (_decided) return;
  _decided = true;
  StopCountDown();
  AdMgr* ads = AdMgr::Instance();
  auto answer = [](const AdSessionResult& r) {
    BattleScene* s = BattleScene::Instance();
    if (!s) return;
    if (r.IsRewardEfftive) {
      eng::Log::Info(C_ReviveLog);
      s->OnRevive();
      GASys::Instance()->Relive();
    } else {
      s->OnOver();
    }
  };
  if (!ads) {
    answer(AdSessionResult{});
    return;
  }
  ads->ShowAd(AdType::RewardVideo, "", answer, "tag");
}

}  // namespace game
