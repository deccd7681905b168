/*
 * Tips and the loading overlay share nothing but this object: a tip is a throwaway copy of an
 * inactive template, while the overlay is one object switched on and off. ShowLoading starts a
 * clock that Update advances while the overlay is visible. When the clock runs out, Update sets
 * _loadingTimedOut and shows the home button, whose click reaches GoHomeFromLoading. CloseLoading,
 * or the next ShowLoading after the overlay was hidden, clears that state.
 */
#include "game/ui/UICommon.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/foundation/BuildSwitches.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UICommon);

void UICommon::Reflect(eng::TypeInfo& t) {
  t.Field("TipAllRTf", &UICommon::TipAllRTf)
      .Field("TipText", &UICommon::TipText)
      .Field("LoadingAllRTf", &UICommon::LoadingAllRTf)
      .Field("LoadingSlider", &UICommon::LoadingSlider)
      .Field("LoadingText", &UICommon::LoadingText)
      .Field("LoadingHomeBtn", &UICommon::LoadingHomeBtn)
      .Field("_dyRecordScreenVersionSignGo", &UICommon::_dyRecordScreenVersionSignGo);
}

void UICommon::OnCreate() {
  if (TipAllRTf) TipAllRTf->GetGameObject()->SetActive(false);
  if (LoadingAllRTf) LoadingAllRTf->GetGameObject()->SetActive(false);
  if (UIButton* b = LoadingHomeBtn.Get()) {
    b->GetGameObject()->SetActive(false);
    _loadingHomeSub = b->OnClickEvent.Subscribe(this, [this] { GoHomeFromLoading(); });
  }
}

void UICommon::Start() {
  if (_dyRecordScreenVersionSignGo) _dyRecordScreenVersionSignGo->SetActive(BuildSwitches::IsDyRecordScreenVersion());
}

// Each call makes its own copy, so tips shown in quick succession overlap and each one ends by
// itself. Without a template the tip is dropped silently.
void UICommon::ShowTip(const std::string& tip) {
  eng::RectTransform* tpl = TipAllRTf.Get();
  if (!tpl) return;
  eng::GameObject* copy = eng::World::Instantiate(tpl->GetGameObject(), tpl->GetTransform()->Parent());
  if (!copy) return;
  eng::Text* text = copy->GetComponentInChildren<eng::Text>(true);
  copy->SetActive(true);
  eng::Transform* tf = copy->GetTransform();
  tf->SetLocalScale(eng::Vec3(0));
  // The pop takes the first 0.5 s of the 1 s lifetime, which leaves half a second at full size.
  eng::Tweens::Scale(tf, 1.f, C_TipPopTime)->SetUpdate(true)->SetTarget(copy);
  if (text) text->SetText(tip);
  // The copy may be destroyed before the delay ends, so the callback holds a Ref and checks it
  // instead of keeping the raw pointer.
  eng::Ref<eng::GameObject> ref(copy);
  DelayCallUtil::DelayCall(
      C_TipLifeTime,
      [ref] {
        if (eng::GameObject* go = ref.Get()) eng::World::Destroy(go);
      },
      true);
}

void UICommon::Update() {
  // Stopping once timed out keeps the error to one log entry per showing.
  if (!IsLoadingShown() || _loadingTimedOut) return;
  // The clock also runs in scene 0, so an overlay already up for 25 s there times out on the first
  // Update after another scene becomes active.
  _loadingShownSec += eng::Time::UnscaledDeltaTime();
  // The boot has no home to go to yet; it has its own waits.
  if (_loadingShownSec < C_LoadingTimeout || eng::SceneManager::ActiveSceneIndex() == 0) return;
  _loadingTimedOut = true;
  eng::Log::Error(C_LoadingTimeoutLog);
  if (UIButton* b = LoadingHomeBtn.Get()) b->GetGameObject()->SetActive(true);
}

void UICommon::GoHomeFromLoading() {
  // _loadingTimedOut stays set after the click, so the clock does not start again while the home
  // scene loads.
  if (!_loadingTimedOut) return;
  if (UIButton* b = LoadingHomeBtn.Get()) b->GetGameObject()->SetActive(false);
  eng::SceneManager::LoadScene(C_HomeSceneIndex);
}

// May be called repeatedly to report progress: only the change from hidden to shown restarts the
// clock, so later calls do not extend the 20 s.
void UICommon::ShowLoading(float pp, const std::string& tip) {
  if (eng::RectTransform* l = LoadingAllRTf.Get(); l && !l->GetGameObject()->ActiveSelf()) {
    l->GetGameObject()->SetActive(true);
    _loadingShownSec = 0;
    _loadingTimedOut = false;
    if (UIButton* b = LoadingHomeBtn.Get()) b->GetGameObject()->SetActive(false);
  }
  if (LoadingSlider) LoadingSlider->SetValue(pp);
  if (LoadingText) LoadingText->SetText(tip);
}

void UICommon::CloseLoading() {
  if (eng::RectTransform* l = LoadingAllRTf.Get()) l->GetGameObject()->SetActive(false);
  if (UIButton* b = LoadingHomeBtn.Get()) b->GetGameObject()->SetActive(false);
  _loadingShownSec = 0;
  _loadingTimedOut = false;
}

bool UICommon::IsLoadingShown() const {
  eng::RectTransform* l = LoadingAllRTf.Get();
  // An overlay under an inactive parent counts as not shown, and Update then leaves its clock
  // alone.
  return l && l->GetGameObject()->ActiveInHierarchy();
}

}  // namespace game
