#pragma once
// The window holding the mini-game buttons: authored content and a close button that goes back.
#include "game/home/UIBackWnd.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIMiniGameWnd : public UIBackWnd {
 public:
  static void Reflect(eng::TypeInfo& t) { UIBackWnd::Reflect(t); }
};

}  // namespace game
