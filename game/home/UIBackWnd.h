#pragma once
// A window whose only behaviour is a close button that goes one UI state
// back; its content is authored.
#include "engine/core/GameObject.h"
#include "game/ui/UIWndBase.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIButton;

class UIBackWnd : public UIWndBase {
 public:
  eng::Ref<UIButton> CloseBtn;
  static void Reflect(eng::TypeInfo& t);

 protected:
  void OnShow() override;
};

}  // namespace game
