/*
 * Loads numbered window sets from authored data and shows one set at a time. OnCreate must run
 * first: it gathers the windows below this object and switches them off, and until then ShowState
 * does nothing and GetWnd returns null. ShowState then works from two lists, hiding through
 * WndList and showing through the chosen state's references.
 */
#include "game/ui/UIService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

DB_REGISTER_COMPONENT(UIService);

namespace {
// The authored state list: numbers and references to windows of the same file.
class StateListField final : public eng::FieldInfo {
 public:
  StateListField() : FieldInfo("StateList") {}
  std::optional<std::string> Read(eng::Component* c, const eng::Json& j, eng::BuildContext& ctx) const override {
    auto* s = dynamic_cast<UIService*>(c);
    if (!s) return "field owner mismatch";
    if (!j.is_array()) return "expected a list";
    s->StateList.clear();
    // Entries start with defaults, so a missing StateId stays 0 and a missing ShowWndList gives a
    // state without windows.
    s->StateList.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      const eng::Json& e = j[i];
      if (!e.is_object()) return "[" + std::to_string(i) + "]: expected an object";
      if (auto it = e.find("StateId"); it != e.end())
        if (auto err = eng::FromJsonValue(*it, s->StateList[i].StateId)) return "[" + std::to_string(i) + "].StateId: " + *err;
      if (auto it = e.find("ShowWndList"); it != e.end())
        if (auto err = eng::refldetail::ReadValue(*it, s->StateList[i].ShowWndList, ctx))
          return "[" + std::to_string(i) + "].ShowWndList: " + *err;
    }
    return std::nullopt;
  }
  void Copy(eng::Component* dst, const eng::Component* src, const eng::CloneMap& map) const override {
    auto* d = dynamic_cast<UIService*>(dst);
    auto* s = dynamic_cast<const UIService*>(src);
    if (!d || !s) return;
    d->StateList = s->StateList;
    // The copied references still name the source's windows; the clone map turns them to the
    // clone's own.
    for (auto& st : d->StateList) eng::refldetail::Remap(st.ShowWndList, map);
  }
};
}  // namespace

void UIService::Reflect(eng::TypeInfo& t) {
  t.Fields.push_back(std::make_unique<StateListField>());
  t.Field("UICamera", &UIService::UICamera);
}

void UIService::OnCreate() {
  WndList.clear();
  for (UIWndBase* w : GetGameObject()->GetComponentsInChildren<UIWndBase>(true)) WndList.emplace_back(w);
  _wndListBuilt = true;
  for (auto& ref : WndList) {
    UIWndBase* w = ref.Get();
    if (!w) continue;
    // A window that has not woken yet is still found by its name.
    if (w->WndName.empty()) w->WndName = w->GetGameObject()->Name();
    if (UICamera)
      if (auto* canvas = w->GetComponent<eng::Canvas>()) {
        canvas->Mode = eng::RenderMode::ScreenSpaceCamera;
        canvas->WorldCamera = UICamera;
      }
    w->GetGameObject()->SetActive(false);
  }
}

// Tests the whole parent chain, so a window under an inactive parent does not count even if its
// own flag is on.
bool UIService::AnyShownWindowCoversWorld() const {
  for (const auto& ref : WndList)
    if (UIWndBase* w = ref.Get(); w && w->GetGameObject()->ActiveInHierarchy() && w->CoversWorld()) return true;
  return false;
}

// The first entry wins among duplicate ids. The pointer leads into StateList and holds only until
// that list changes.
const UIState* UIService::GetState(int stId) const {
  for (auto& s : StateList)
    if (s.StateId == stId) return &s;
  return nullptr;
}

UIWndBase* UIService::GetWnd(const std::string& name) const {
  if (!_wndListBuilt) return nullptr;
  for (auto& ref : WndList)
    if (UIWndBase* w = ref.Get(); w && w->WndName == name) return w;
  return nullptr;
}

void UIService::ShowState(int stId) {
  if (!_wndListBuilt) return;
  const UIState* st = GetState(stId);
  if (!st) {
    eng::Log::Error(C_UndefinedStateLog);
    return;
  }
  if (stId == CurUIStateId) {
    eng::Log::Error(C_StateShowingLog);
    return;
  }
  // Only one step is remembered. From -1, showing 0 and then 3 leaves Last 0 and Cur 3;
  // BackDefault shows 0 and leaves Last 3, so calling it again returns to 3. Both ids change
  // before any window is switched, so window code run by the switch reads the new state.
  LastStateId = CurUIStateId;
  CurUIStateId = stId;
  // Off first, then on: a window in both states re-runs its set-up.
  for (auto& ref : WndList)
    if (UIWndBase* w = ref.Get(); w && w->GetGameObject()->ActiveSelf()) w->GetGameObject()->SetActive(false);
  // A copy, so the loop stays valid if a window's set-up changes StateList.
  std::vector<eng::Ref<eng::GameObject>> show = st->ShowWndList;
  for (auto& go : show)
    if (go) go->SetActive(true);
}

}  // namespace game
