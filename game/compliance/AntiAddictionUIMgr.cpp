#include "game/compliance/AntiAddictionUIMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/compliance/IdentityMemory.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/ui/UIButton.h"

namespace game {
namespace {

eng::Ref<AntiAddictionUIMgr> g_uiMgr;

template <class T>
eng::Ref<T> Part(eng::GameObject* root, std::string_view path) {
  eng::Transform* t = root ? root->GetTransform()->Find(path) : nullptr;
  if (!t) {
    eng::Log::Error("AntiAddictionUIMgr: no " + std::string(path) + " in ZentAddictionUI");
    return nullptr;
  }
  if constexpr (std::is_same_v<T, eng::GameObject>) return eng::Ref<T>(t->GetGameObject());
  else return eng::Ref<T>(t->GetGameObject()->GetComponent<T>());
}

void Show(const eng::Ref<eng::GameObject>& go, bool show) {
  if (auto* g = go.Get()) g->SetActive(show);
}

// Keeps the first `head` and last `tail` characters, a star for each other.
std::string Mask(const std::string& text, size_t head, size_t tail) {
  std::u32string chars = eng::RichText::Decode(text);
  // With nothing left to hide between head and tail, only the first character stays: for 3 and 2,
  // "12345" becomes "1****", while "12345678" takes the normal path to "123***78". A single
  // character becomes "*".
  if (chars.size() <= head + tail) {
    head = chars.size() > 1 ? 1 : 0;
    tail = 0;
  }
  for (size_t i = head; i + tail < chars.size(); ++i) chars[i] = U'*';
  return eng::RichText::Encode(chars);
}

}  // namespace

DB_REGISTER_COMPONENT(AntiAddictionUIMgr);

AntiAddictionUIMgr* AntiAddictionUIMgr::GetInstance() {
  if (HasInstance()) return g_uiMgr.Get();
  eng::GameObject* go = eng::GameObject::Create(C_ObjectName);
  eng::World::DontDestroyOnLoad(go);
  auto* mgr = go->AddComponent<AntiAddictionUIMgr>();
  g_uiMgr = mgr;
  // The copy has a static reference of its own, so a new manager reuses one that is already there.
  if (!ZentAddictionUI) {
    eng::GameObject* ui = eng::Resources::Instantiate(C_TemplatePath);
    if (ui) eng::World::DontDestroyOnLoad(ui);
    else eng::Log::Error("AntiAddictionUIMgr: no template ZentAddictionUI");
    ZentAddictionUI = ui;
  }
  return mgr;
}

bool AntiAddictionUIMgr::HasInstance() {
  auto* m = g_uiMgr.Get();
  // A manager already marked for destruction counts as absent, so GetInstance builds a new one
  // instead of handing out the one being torn down.
  return m && !m->IsPendingDestroy();
}

std::string AntiAddictionUIMgr::MaskName(const std::string& name) { return Mask(name, 1, 0); }
std::string AntiAddictionUIMgr::MaskCard(const std::string& card) { return Mask(card, 3, 2); }

void AntiAddictionUIMgr::Init(const std::string& userid) {
  _userid = userid;
  eng::GameObject* root = ZentAddictionUI.Get();
  InputName = Part<eng::InputField>(root, "RealNameCheckPanel/input/InputName");
  InputCard = Part<eng::InputField>(root, "RealNameCheckPanel/input/InputCard");
  Btn_define = Part<UIButton>(root, "RealNameCheckPanel/Btn_define");
  RealNameCheckPanel = Part<eng::GameObject>(root, "RealNameCheckPanel");
  childTipPanel = Part<eng::GameObject>(root, "childTipPanel");
  Btn_quitGame = Part<UIButton>(root, "childTipPanel/Btn_quitGame");
  Dialog = Part<eng::GameObject>(root, "Dialog");
  dialogtext = Part<eng::Text>(root, "Dialog/BG/Text");
  loading = Part<eng::Image>(root, "laoding");

  Show(RealNameCheckPanel, false);
  Show(childTipPanel, false);
  Show(Dialog, false);
  if (auto* img = loading.Get()) {
    img->GetGameObject()->SetActive(true);
    if (_spin) _spin->Kill();
    // Each half-second loop adds another 180 degrees to the last, which makes one steady turn a
    // second. An earlier spin is killed first so that a second Init does not leave two turning the
    // same image.
    _spin = eng::Tweens::LocalRotateEuler(img->GetGameObject()->GetTransform(), {0, 0, 180}, 0.5f)
                ->SetRelative()
                ->SetEase(eng::Ease::Linear)
                ->SetLoops(-1, eng::LoopType::Incremental)
                ->SetUpdate(true);
  }
  if (auto* f = InputName.Get()) _nameEnd = f->OnEndEdit.Subscribe(this, [this](const std::string& t) { OnNameEnd(t); });
  if (auto* f = InputCard.Get()) _cardEnd = f->OnEndEdit.Subscribe(this, [this](const std::string& t) { OnCardEnd(t); });
  if (auto* b = Btn_define.Get()) {
    _confirm = b->OnClickEvent.Subscribe(this, [this] {
      // Sends the kept entries, since the fields themselves hold only masks. SendUserInfo is
      // looked up at the press, so it may be set after Init.
      if (SendUserInfo) SendUserInfo(userName, cardId, _userid);
    });
  }
}

void AntiAddictionUIMgr::OnNameEnd(const std::string& text) {
  // The field shows the mask; ending an edit without a change keeps the entry.
  if (!userName.empty() && text == MaskName(userName)) return;
  userName = text;
  if (auto* f = InputName.Get()) f->SetText(MaskName(text));
}

void AntiAddictionUIMgr::OnCardEnd(const std::string& text) {
  // Without this test, leaving the field untouched would store the mask, stars included, as the
  // card number.
  if (!cardId.empty() && text == MaskCard(cardId)) return;
  cardId = text;
  if (auto* f = InputCard.Get()) f->SetText(MaskCard(text));
}

void AntiAddictionUIMgr::StartReName() {
  Show(RealNameCheckPanel, true);
  if (auto* img = loading.Get()) img->GetGameObject()->SetActive(false);
}

void AntiAddictionUIMgr::IsOnChild() {
  Show(RealNameCheckPanel, false);
  ForgetEntries();
  Show(childTipPanel, true);
  if (auto* img = loading.Get()) img->GetGameObject()->SetActive(false);
  if (auto* b = Btn_quitGame.Get()) _quit = b->OnClickEvent.Subscribe(this, [] { eng::Application::Quit(); });
}

void AntiAddictionUIMgr::OnRealNameParamFail(const std::string& msg) {
  eng::GameObject* dialog = Dialog.Get();
  // Refusing a second message also means one hide timer per showing; otherwise the first timer
  // would cut the second message short.
  if (!dialog || dialog->ActiveSelf()) return;
  if (auto* t = dialogtext.Get()) t->SetText(msg);
  dialog->SetActive(true);
  // The delayed call holds a reference and checks it, because OnRealNameSueecess can destroy the
  // dialog before the delay ends.
  eng::Ref<eng::GameObject> d(dialog);
  DelayCallUtil::DelayCall(
      C_DialogSeconds,
      [d] {
        if (auto* g = d.Get()) g->SetActive(false);
      },
      false);
}

void AntiAddictionUIMgr::OnRealNameSueecess() {
  if (auto* ui = ZentAddictionUI.Get()) eng::World::Destroy(ui);
  // Emptied at once, since GetInstance instantiates a new copy only while this reference is empty.
  ZentAddictionUI.Reset();
  eng::World::Destroy(GetGameObject());
}

void AntiAddictionUIMgr::OnDestroy() {
  if (_spin) _spin->Kill();
  ForgetEntries();
}

void AntiAddictionUIMgr::ForgetEntries() {
  IdentityMemory::Wipe(userName);
  IdentityMemory::Wipe(cardId);
}

}  // namespace game
