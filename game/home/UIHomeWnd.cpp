/*
 * Connects the home screen's buttons to numbered UI states and looks after the name field, the
 * turning of the character and the reward badge. OnShow hooks the handlers and starts the badge
 * routine, which OnHide stops. A finished name edit goes through NicknameFilter, and only an
 * accepted name is stored in DataMgr.
 */
#include "game/home/UIHomeWnd.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/device/ExternalUrl.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorRoot.h"
#include "game/compliance/NicknameFilter.h"
#include "game/foundation/BuildConfig.h"
#include "game/home/AutoRescueTaskSys.h"
#include "game/home/HomeFlowCalls.h"
#include "game/persistence/DataMgr.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(UIHomeWnd);

void UIHomeWnd::Reflect(eng::TypeInfo& t) {
  t.Field("NameField", &UIHomeWnd::NameField)
      .Field("SettingBtn", &UIHomeWnd::SettingBtn)
      .Field("PlayBtn", &UIHomeWnd::PlayBtn)
      .Field("SkinBtn", &UIHomeWnd::SkinBtn)
      .Field("WeaponBtn", &UIHomeWnd::WeaponBtn)
      .Field("ActorBtn", &UIHomeWnd::ActorBtn)
      .Field("LovemeBtn", &UIHomeWnd::LovemeBtn)
      .Field("RescueTaskBtn", &UIHomeWnd::RescueTaskBtn)
      .Field("DragListener", &UIHomeWnd::DragListener)
      .Field("_RescueTaskCanGetRewardTipsGo", &UIHomeWnd::_RescueTaskCanGetRewardTipsGo);
}

void UIHomeWnd::OnShow() {
  // The state number is captured by value because the click comes long after this helper is gone.
  // A button that is not assigned is skipped.
  auto state = [this](const eng::Ref<UIButton>& b, int st) {
    if (UIButton* btn = b.Get()) Hook(btn->OnClickEvent, [st] {
        if (UIService* ui = UIService::Instance()) ui->ShowState(st);
      });
  };
  state(SettingBtn, 1);
  state(WeaponBtn, 3);
  state(ActorBtn, 2);
  state(RescueTaskBtn, 6);
  state(SkinBtn, 8);
  if (UIButton* b = PlayBtn.Get()) Hook(b->OnClickEvent, [] { HomeFlowCalls::OnHomeToPve(); });
  if (UIButton* b = LovemeBtn.Get()) Hook(b->OnClickEvent, [] {
      // The config is loaded at each click; without one, or without a link in it, the click does
      // nothing.
      auto cfg = LoadBuildConfig();
      if (cfg && !cfg->HomeLinkUrl.empty()) eng::ExternalUrl::Open(cfg->HomeLinkUrl);
    });
  ShowName();
  if (eng::InputField* f = NameField.Get()) Hook(f->OnEndEdit, [this](const std::string& v) { OnNameEndEdit(v); });
  if (UIEventListener* d = DragListener.Get()) {
    Hook(d->OnDragStartEvent, [this](eng::PointerEventData& e) { _lastDragPos = e.Position; });
    Hook(d->OnDragEvent, [this](eng::PointerEventData& e) {
      // Each event turns the character by the step since the last one, a degree per unit: from 0,
      // moves to 10, 25 and 40 turn it 10, 15 and 15 degrees. Without storing the position again,
      // earlier steps would be counted twice.
      const float dx = e.Position.x - _lastDragPos.x;
      _lastDragPos = e.Position;
      // Dragging right turns the character clockwise seen from above.
      if (ActorRoot* m = HomeFlowCalls::HomeMaster()) m->GetTransform()->Rotate(eng::Vec3(0, -dx, 0), true);
    });
  }
  _refreshRescueTaskCanGetRewardTipsRoutine = StartRoutine(RefreshRescueTaskCanGetRewardTips());
}

void UIHomeWnd::OnHide() {
  StopRoutine(_refreshRescueTaskCanGetRewardTipsRoutine);
  _refreshRescueTaskCanGetRewardTipsRoutine = {};
}

eng::Routine UIHomeWnd::RefreshRescueTaskCanGetRewardTips() {
  // The loop has no end of its own; StopRoutine in OnHide ends it.
  while (true) {
    AutoRescueTaskSys* sys = AutoRescueTaskSys::Instance();
    // A task that is ready to complete but not yet marked as done lights the badge too.
    if (eng::GameObject* g = _RescueTaskCanGetRewardTipsGo.Get())
      g->SetActive(sys->CanComplete() || sys->CurState() == RescueTaskState::CanGetReward);
    co_await eng::WaitSeconds(0.5f);
  }
}

void UIHomeWnd::ShowName() {
  eng::InputField* f = NameField.Get();
  if (!f) return;
  // The stored name goes into the placeholder, not the text, so it is seen while the field is
  // empty.
  if (auto* p = dynamic_cast<eng::Text*>(f->Placeholder.Get())) p->SetText(DataMgr::Instance()->PlayerName());
}

void UIHomeWnd::OnNameEndEdit(const std::string& v) {
  eng::InputField* f = NameField.Get();
  const NicknameVerdict verdict = NicknameFilter::Check(v);
  switch (verdict.Verdict) {
    case NicknameVerdictType::Empty:
      // Clearing the field brings the placeholder, and with it the stored name, back into view;
      // nothing is saved.
      if (f) f->SetText("");
      return;
    case NicknameVerdictType::Banned:
      UICommon::Instance()->ShowTip(NicknameFilter::C_BannedTip);
      if (f) f->SetText("");
      return;
    case NicknameVerdictType::Accepted:
      DataMgr::Instance()->SetPlayerName(verdict.Name);
      // The field keeps what was kept of the typed text (cut, emoji gone).
      if (f) f->SetText(verdict.Name);
      // The placeholder must follow the new name, or emptying the field later would show the old
      // one.
      ShowName();
      return;
  }
}

}  // namespace game
