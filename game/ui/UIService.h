#pragma once
// The window service of a scene, on its UI root: it switches numbered UI
// states (each a fixed set of windows) and remembers the state before the
// last switch, so that a close button can go back one step.
//
// Authored as {"type": "UIService", "StateList": [{"StateId": 0,
// "ShowWndList": [{"ref": "UIHomeWnd"}]}], "UICamera": {"ref": ...}}.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/foundation/SceneInstance.h"
#include "game/ui/UIState.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class Camera;
class TypeInfo;
}  // namespace eng

namespace game {

class UIService : public SceneInstance<UIService> {
 public:
  static constexpr const char* C_UndefinedStateLog = "未定义的UI状态";
  static constexpr const char* C_StateShowingLog = "UI状态正显示";

  std::vector<UIState> StateList;
  std::vector<eng::Ref<UIWndBase>> WndList;
  eng::Ref<eng::Camera> UICamera;
  int LastStateId = -1;
  int CurUIStateId = -1;

  static void Reflect(eng::TypeInfo& t);
  void OnCreate() override;

  void ShowState(int stId);
  void BackDefault() { ShowState(LastStateId); }
  UIWndBase* GetWnd(const std::string& name) const;
  template <class T>
  T* GetWnd(const std::string& name) const {
    return dynamic_cast<T*>(GetWnd(name));
  }
  const UIState* GetState(int stId) const;
  // Whether a shown window covers the scene's world (UIWndBase::CoversWorld).
  bool AnyShownWindowCoversWorld() const;

 private:
  bool _wndListBuilt = false;
};

}  // namespace game
