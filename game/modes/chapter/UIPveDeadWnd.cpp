#include "game/modes/chapter/UIPveDeadWnd.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/modes/chapter/PveFlowCalls.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPveDeadWnd);

void UIPveDeadWnd::Reflect(eng::TypeInfo& t) {
  t.Field("ReviveBtn", &UIPveDeadWnd::ReviveBtn)
      .Field("CancelBtn", &UIPveDeadWnd::CancelBtn)
      .Field("CountDownText", &UIPveDeadWnd::CountDownText);
}

void UIPveDeadWnd::OnShow() {
  _decided = false;
  if (UIButton* b = ReviveBtn.Get()) Hook(b->OnClickEvent, [this] { OnReviveBtn(); });
  if (UIButton* b = CancelBtn.Get()) Hook(b->OnClickEvent, [this] { OnCancelBtn(); });
  _countDown = StartRoutine(CountDown());
}

void UIPveDeadWnd::OnHide() { _countDown = {}; }

eng::Routine UIPveDeadWnd::CountDown() {
  for (int n = C_CountDownFrom; n >= 1; --n) {
    if (AudioService* audio = AudioService::Instance()) audio->PlayUIAudio(C_HeartSound);
    if (eng::Text* t = CountDownText.Get()) t->SetText(std::to_string(n));
    co_await eng::WaitSeconds(1);
  }
  Over();
}

void UIPveDeadWnd::StopCountDown() {
  if (_countDown.IsRunning()) StopRoutine(_countDown);
  _countDown = {};
}

void UIPveDeadWnd::Over() {
  if (_decided) return;
  _decided = true;
  PveFlowCalls::OnOver();
}

void UIPveDeadWnd::OnReviveBtn() {
  if (_decided) return;
  _decided = true;
  StopCountDown();
  AdMgr* ads = AdMgr::Instance();
  if (!ads) {
    PveFlowCalls::OnOver();
    return;
  }
  ads->ShowAd(AdType::RewardVideo, "", [](const AdSessionResult& r) {
    if (r.IsRewardEfftive) {
      eng::Log::Info(C_ReviveLog);
      PveFlowCalls::OnRevive();
      GASys::Instance()->Relive();
    } else {
      PveFlowCalls::OnOver();
    }
  }, "tag");
}

void UIPveDeadWnd::OnCancelBtn() {
  if (_decided) return;
  StopCountDown();
  Over();
}

}  // namespace game
