/*
 * Draws the one rescue task by its state and leads it from taking to payout. RefreshUI chooses
 * texts and buttons, while a routine updates the remaining time each second and calls TryComplete;
 * CompleteTaskEvent leads back to RefreshUI. The task itself lives in AutoRescueTaskSys, so the
 * window keeps just its routine handle and the ad flag.
 */
#include "game/home/UIRescueTaskWnd.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/foundation/TextFormat.h"
#include "game/home/AutoRescueTaskSys.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/SaveBatch.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(UIRescueTaskWnd);

void UIRescueTaskWnd::Reflect(eng::TypeInfo& t) {
  t.Field("_closeBtn", &UIRescueTaskWnd::_closeBtn)
      .Field("_infoText", &UIRescueTaskWnd::_infoText)
      .Field("_coinCntText", &UIRescueTaskWnd::_coinCntText)
      .Field("_getTaskBtn", &UIRescueTaskWnd::_getTaskBtn)
      .Field("_inTaskBtn", &UIRescueTaskWnd::_inTaskBtn)
      .Field("_remainTimeText", &UIRescueTaskWnd::_remainTimeText)
      .Field("_getRewardBtn", &UIRescueTaskWnd::_getRewardBtn)
      .Field("_getMultRewardBtn", &UIRescueTaskWnd::_getMultRewardBtn);
}

void UIRescueTaskWnd::OnShow() {
  AutoRescueTaskSys* sys = AutoRescueTaskSys::Instance();
  // Cleared on each showing, so an ad request left open earlier does not block the double reward.
  _adPending = false;
  if (UIButton* b = _closeBtn.Get()) Hook(b->OnClickEvent, [this] { Close(); });
  // Hooked before StartRefresh, because the routine calls TryComplete in its first pass and a
  // completion reported then needs this handler to change the buttons.
  Hook(sys->CompleteTaskEvent, [this] { RefreshUI(); });
  RefreshUI();
  // A task taken in an earlier showing is still running, so its countdown is picked up again.
  if (sys->CurState() == RescueTaskState::InTask) StartRefresh();
  if (UIButton* b = _getTaskBtn.Get()) Hook(b->OnClickEvent, [this] { OnGetTask(); });
  if (UIButton* b = _getRewardBtn.Get()) Hook(b->OnClickEvent, [this] { OnGetReward(1); });
  if (UIButton* b = _getMultRewardBtn.Get()) Hook(b->OnClickEvent, [this] { OnGetReward(2); });
}

void UIRescueTaskWnd::OnHide() {
  if (AutoRescueTaskSys::IsValidate()) AutoRescueTaskSys::Instance()->Dump();
  StopRoutine(_refreshRemainTimeRoutine);
  _refreshRemainTimeRoutine = {};
}

void UIRescueTaskWnd::RefreshUI() {
  AutoRescueTaskSys* sys = AutoRescueTaskSys::Instance();
  const RescueTaskState state = sys->CurState();
  const RescueTaskInfo info = sys->GetInfo();
  if (eng::Text* t = _infoText.Get())
    t->SetText(state == RescueTaskState::CanGetReward
                   ? std::string(C_RewardInfo)
                   : TextFormat(C_TaskInfoFmt, info.Name, SecondsToStr(info.Seconds)));
  if (eng::Text* t = _coinCntText.Get()) t->SetText(std::to_string(info.RewardCoin));
  auto show = [](const eng::Ref<UIButton>& b, bool on) {
    if (UIButton* btn = b.Get()) btn->GetGameObject()->SetActive(on);
  };
  // While a reward waits there is no close button, so the two reward buttons are the ones left to
  // press.
  show(_closeBtn, state == RescueTaskState::CanGet || state == RescueTaskState::InTask);
  show(_getTaskBtn, state == RescueTaskState::CanGet);
  show(_inTaskBtn, state == RescueTaskState::InTask);
  show(_getRewardBtn, state == RescueTaskState::CanGetReward);
  show(_getMultRewardBtn, state == RescueTaskState::CanGetReward);
}

void UIRescueTaskWnd::StartRefresh() {
  // OnShow and OnGetTask can both lead here; stopping the old routine first keeps a single
  // countdown running.
  StopRoutine(_refreshRemainTimeRoutine);
  _refreshRemainTimeRoutine = StartRoutine(RefreshRemainTime());
}

eng::Routine UIRescueTaskWnd::RefreshRemainTime() {
  while (true) {
    AutoRescueTaskSys* sys = AutoRescueTaskSys::Instance();
    if (eng::Text* t = _remainTimeText.Get()) t->SetText(SecondsToNumStr(sys->GetRemainSeconds()));
    sys->TryComplete();
    co_await eng::WaitSeconds(1);
  }
}

void UIRescueTaskWnd::OnGetTask() {
  // The task is taken first, since RefreshUI draws from the state this call leaves behind.
  AutoRescueTaskSys::Instance()->GetTask();
  RefreshUI();
  StartRefresh();
}

void UIRescueTaskWnd::Close() {
  if (UIService* ui = UIService::Instance()) ui->BackDefault();
}

void UIRescueTaskWnd::OnGetReward(int mult) {
  // The payout captures nothing of the window, so the ad callback can run it after the window is
  // gone.
  auto pay = [](int m) {
    AutoRescueTaskSys* sys = AutoRescueTaskSys::Instance();
    // Read before GetReward, so the report names the collected task even if collecting changes the
    // slot.
    const int pveId = sys->GetInfo().PveId;
    int coin = 0;
    {
      // The collected mark and its coins are one write: a kill keeps both or
      // neither.
      SaveBatch one;
      // A refused collection pays no coins and sends no report. Otherwise a reward of 50 with a
      // multiplier of 2 pays 100.
      if (!sys->GetReward(coin)) return;
      DataMgr::Instance()->ChangeOwnCoin(m * coin);
    }
    GASys::Instance()->CompleteRescueTask(pveId, m > 1);
  };
  if (mult <= 1) {
    Close();
    pay(1);
    return;
  }
  AdMgr* ads = AdMgr::Instance();
  // Further taps are ignored while an ad is pending, so one request runs at a time.
  if (!ads || _adPending) return;
  _adPending = true;
  // The callback may outlive the window, so it holds a reference it can test instead of a bare
  // this.
  eng::Ref<UIRescueTaskWnd> self(this);
  ads->ShowAd(AdType::RewardVideo, "", [self, pay, mult](const AdSessionResult& r) {
    UIRescueTaskWnd* w = self.Get();
    // Released before the result is looked at, so an ad without a reward can be tried again.
    if (w) w->_adPending = false;
    if (!r.IsRewardEfftive) return;
    // Paid even if the window went away meanwhile: the player watched.
    if (w && w->GetGameObject()->ActiveInHierarchy()) w->Close();
    pay(mult);
  }, "tag");
}

}  // namespace game
