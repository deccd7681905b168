/*
 * Polls the health of the preferences store each frame and turns it into a banner, a timed retry
 * and a tip on recovery. Separately, AskWhenUnreadable can park a caller's continuation in _next
 * behind a two-button panel, and both buttons lead to OnContinue, which runs it.
 */
#include "game/ui/UISaveNotice.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICommon.h"

namespace game {

DB_REGISTER_COMPONENT(UISaveNotice);

void UISaveNotice::Reflect(eng::TypeInfo& t) {
  t.Field("Banner", &UISaveNotice::Banner)
      .Field("BannerText", &UISaveNotice::BannerText)
      .Field("Panel", &UISaveNotice::Panel)
      .Field("RetryBtn", &UISaveNotice::RetryBtn)
      .Field("ContinueBtn", &UISaveNotice::ContinueBtn);
}

void UISaveNotice::OnCreate() {
  ShowBanner(nullptr);
  if (eng::GameObject* p = Panel.Get()) p->SetActive(false);
}

void UISaveNotice::Update() {
  const eng::PrefsHealth health = eng::Prefs::Health();
  if (health == eng::PrefsHealth::Unsaved) {
    _sinceRetry += eng::Time::UnscaledDeltaTime();
    if (_sinceRetry >= C_RetrySeconds) {
      // Starts from zero instead of subtracting the interval, so a single 5 s frame causes one
      // retry, not two.
      _sinceRetry = 0;
      eng::Prefs::RetryUnsaved();
    }
  } else {
    _sinceRetry = 0;
  }
  // Read again because the retry may have changed it: a success hides the banner and shows the tip
  // in this same frame.
  const eng::PrefsHealth now = eng::Prefs::Health();
  if (now == eng::PrefsHealth::Unsaved) {
    ShowBanner(&C_UnsavedText);
  } else if (now == eng::PrefsHealth::Unreadable) {
    ShowBanner(&C_UnreadableText);
  } else {
    ShowBanner(nullptr);
    if (_wasUnsaved) {
      eng::Log::Info("UISaveNotice: the progress is saved again");
      if (UICommon* c = UICommon::Instance()) c->ShowTip(C_SavedTip);
    }
  }
  _wasUnsaved = now == eng::PrefsHealth::Unsaved;
}

// Null hides the banner. Update calls this every frame, so text and active state are set only when
// they differ.
void UISaveNotice::ShowBanner(const std::string* text) {
  eng::GameObject* b = Banner.Get();
  if (!b) return;
  if (text && BannerText && BannerText->GetText() != *text) BannerText->SetText(*text);
  if (b->ActiveSelf() != (text != nullptr)) b->SetActive(text != nullptr);
}

bool UISaveNotice::IsBannerShown() const {
  eng::GameObject* b = Banner.Get();
  return b && b->ActiveInHierarchy();
}

bool UISaveNotice::IsPanelShown() const {
  eng::GameObject* p = Panel.Get();
  return p && p->ActiveInHierarchy();
}

void UISaveNotice::AskWhenUnreadable(std::function<void()> next) {
  eng::GameObject* p = Panel.Get();
  // Without a panel nobody could answer, so next runs at once even when the saves are unreadable.
  if (eng::Prefs::Health() != eng::PrefsHealth::Unreadable || !p) {
    if (next) next();
    return;
  }
  _next = std::move(next);
  p->SetActive(true);
  if (UIButton* b = RetryBtn.Get()) _retryHook = b->OnClickEvent.Subscribe(this, [this] { OnRetry(); });
  if (UIButton* b = ContinueBtn.Get()) _continueHook = b->OnClickEvent.Subscribe(this, [this] { OnContinue(); });
  eng::Log::Info("UISaveNotice: the saves cannot be opened; asking whether to try again or play without saving");
}

void UISaveNotice::OnRetry() {
  // A failed retry keeps the panel, the hooks and _next, so either button can be pressed again.
  if (!eng::Prefs::RetryOpen()) {
    if (UICommon* c = UICommon::Instance()) c->ShowTip("存档仍无法读取");
    return;
  }
  eng::Log::Info("UISaveNotice: the saves opened on a retry");
  OnContinue();
}

void UISaveNotice::OnContinue() {
  _retryHook.Reset();
  _continueHook.Reset();
  if (eng::GameObject* p = Panel.Get()) p->SetActive(false);
  // Emptied before the call, so next may itself call AskWhenUnreadable and its new continuation is
  // not wiped.
  auto next = std::move(_next);
  _next = nullptr;
  if (next) next();
}

}  // namespace game
