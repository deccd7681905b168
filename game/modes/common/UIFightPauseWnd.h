#pragma once
// What the pause windows of both modes share (UI state 4): go on, or quit
// to home at once, keeping the run cache so the run can be continued later.
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/ui/UIWndBase.h"

namespace game {

class FightScene;
class UIButton;

class UIFightPauseWnd : public UIWndBase {
 public:
  eng::Ref<FightScene> Scene;  // handed over by the scene
  eng::Ref<UIButton> OverBtn;
  eng::Ref<UIButton> CancelBtn;

  // The shared fields, for the concrete window's Reflect.
  template <class W>
  static void ReflectShared(eng::TypeInfo& t) {
    t.Field("OverBtn", &W::OverBtn).Field("CancelBtn", &W::CancelBtn);
  }

 protected:
  void OnShow() override;
};

}  // namespace game
