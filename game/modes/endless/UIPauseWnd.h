#pragma once
// The pause window (UI state 4): go on, or quit to home keeping the run
// cache so the run can be resumed.
#include "game/ui/UIWndBase.h"

namespace eng {
class TypeInfo;
}

namespace game {

class BattleScene;
class UIButton;

class UIPauseWnd : public UIWndBase {
 public:
  static constexpr const char* C_WndName = "UIPauseWnd";
  eng::Ref<BattleScene> Scene;  // handed over by the scene
  eng::Ref<UIButton> OverBtn;
  eng::Ref<UIButton> CancelBtn;

  static void Reflect(eng::TypeInfo& t);

 protected:
  void OnShow() override;
};

}  // namespace game
