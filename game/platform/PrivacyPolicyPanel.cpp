/*
 * Holds back a continuation until the player agrees to the privacy policy. GetInstance
 * instantiates the panel hidden and binds its buttons; ShowPrivacyPolicyPanel runs the callback at
 * once if consent is stored, or else shows the panel and keeps the callback for OnAgree.
 * Disagreeing only shows a notice for a while, and the wait goes on.
 */
#include "game/platform/PrivacyPolicyPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/ui/UIButton.h"

namespace game {
namespace {
eng::Ref<PrivacyPolicyPanel> g_panel;

template <class T>
eng::Ref<T> At(eng::Transform* root, const char* path) {
  eng::Transform* t = root->Find(path);
  return eng::Ref<T>(t ? t->GetGameObject()->GetComponent<T>() : nullptr);
}
}  // namespace

PrivacyPolicyPanel* PrivacyPolicyPanel::GetInstance() {
  // A panel already marked for destruction is not handed out; a new one is built instead.
  if (PrivacyPolicyPanel* p = g_panel.Get(); p && !p->IsPendingDestroy()) return p;
  eng::GameObject* go = eng::Resources::Instantiate(C_TemplatePath);
  if (!go) {
    eng::Log::Error("PrivacyPolicyPanel: the template \"PrivacyCanvas\" is missing");
    return nullptr;
  }
  eng::World::DontDestroyOnLoad(go);
  auto* p = go->AddComponent<PrivacyPolicyPanel>();
  p->Bind();
  go->SetActive(false);
  g_panel = eng::Ref<PrivacyPolicyPanel>(p);
  return p;
}

void PrivacyPolicyPanel::Bind() {
  eng::Transform* root = GetTransform();
  tip = eng::Ref<eng::Transform>(root->Find("PrivacyPolicy/tip"));
  Btn_agree = At<UIButton>(root, "PrivacyPolicy/Btn_agree");
  Btn_disagree = At<UIButton>(root, "PrivacyPolicy/Btn_disagree");
  // Only logged: each use of these references checks for null, so a partly broken template still
  // yields a panel, though without Btn_agree nothing can run the callback.
  if (!tip || !Btn_agree || !Btn_disagree) eng::Log::Error("PrivacyPolicyPanel: \"PrivacyCanvas\" lacks a button or the notice");
  if (eng::Transform* t = tip.Get()) t->GetGameObject()->SetActive(false);
  if (UIButton* b = Btn_disagree.Get()) _disagreeHook = b->OnClickEvent.Subscribe(this, [this] { OnDisagree(); });
}

void PrivacyPolicyPanel::ShowPrivacyPolicyPanel(std::function<void()> callBack) {
  IShowTip = eng::Prefs::GetInt(C_PolicyFlagKey, 0);
  if (IShowTip != 0) {
    if (callBack) callBack();
    return;
  }
  _callBack = std::move(callBack);
  GetGameObject()->SetActive(true);
  if (UIButton* b = Btn_agree.Get()) _agreeHook = b->OnClickEvent.Subscribe(this, [this] { OnAgree(); });
  eng::Log::Info("PrivacyPolicyPanel: waiting for the player to agree to the privacy policy");
}

bool PrivacyPolicyPanel::IsShown() const { return GetGameObject()->ActiveInHierarchy(); }

bool PrivacyPolicyPanel::IsTipShown() const {
  eng::Transform* t = tip.Get();
  return t && t->GetGameObject()->ActiveInHierarchy();
}

void PrivacyPolicyPanel::OnDisagree() {
  eng::Transform* t = tip.Get();
  // Taps while the notice is visible are ignored, so a second timer cannot pile up on the first.
  if (!t || t->GetGameObject()->ActiveSelf()) return;
  t->GetGameObject()->SetActive(true);
  // The delayed call holds its own reference instead of this, and checks that the notice still
  // exists before hiding it.
  eng::Ref<eng::Transform> ref = tip;
  DelayCallUtil::DelayCall(C_TipSeconds, [ref] {
    if (eng::Transform* n = ref.Get()) n->GetGameObject()->SetActive(false);
  }, false);
}

void PrivacyPolicyPanel::OnAgree() {
  IShowTip = 1;
  eng::Prefs::SetInt(C_PolicyFlagKey, 1);
  eng::Prefs::Save();  // consent must survive a crash right after the tap
  // Dropping the subscription lets a later ShowPrivacyPolicyPanel start with a single agree
  // handler.
  _agreeHook.Reset();
  GetGameObject()->SetActive(false);
  eng::Log::Info("PrivacyPolicyPanel: the player agreed");
  // Taken out of the member before the call, so the callback can run only once and may itself set
  // a new one.
  auto cb = std::move(_callBack);
  _callBack = nullptr;
  if (cb) cb();
}

void PrivacyPolicyPanel::LateUpdate() {
  // Tried every frame until it succeeds, because the text may not have a height yet.
  if (!_fitted) FitContent();
}

// The scroll content is as tall as the policy text once it is laid out.
void PrivacyPolicyPanel::FitContent() {
  eng::Transform* root = GetTransform();
  auto text = At<eng::Text>(root, "PrivacyPolicy/Scroll/Content/Text");
  auto content = At<eng::RectTransform>(root, "PrivacyPolicy/Scroll/Content");
  if (!text || !content) return;
  float h = text->PreferredHeight();
  // Returning without setting _fitted makes the next LateUpdate try again.
  if (h <= 0) return;
  // The width stays as it is and 60 units are added below the text: a height of 1500 gives 1560.
  content->SetSizeDelta({content->SizeDelta().x, h + 60});
  _fitted = true;
}

}  // namespace game
