#pragma once
// The outfit window: authored content and a close button that goes back.
#include "game/home/UIBackWnd.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UISkinWnd : public UIBackWnd {
 public:
  static void Reflect(eng::TypeInfo& t) { UIBackWnd::Reflect(t); }
};

}  // namespace game
