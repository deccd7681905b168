#pragma once
// The pause window (UI state 4): quit to home at once (the run cache stays
// for a later continue) or resume the fight.
#include "engine/core/GameObject.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveScene;
class UIButton;

class UIPvePauseWnd : public UIWndBase {
 public:
  static constexpr const char* C_WndName = "UIPvePauseWnd";
  eng::Ref<PveScene> Scene;  // handed over by the scene
  eng::Ref<UIButton> OverBtn;
  eng::Ref<UIButton> CancelBtn;

  static void Reflect(eng::TypeInfo& t);

 protected:
  void OnShow() override;
};

}  // namespace game
