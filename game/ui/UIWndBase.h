#pragma once
// Base of every window of a scene. A window is a UI state member: the
// window service switches its object off and on, and the window does its
// set-up when enabled and its clean-up when disabled. Derived windows that
// override Awake call UIWndBase::Awake first.
#include <string>

#include "engine/core/Component.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UIWndBase : public eng::Component {
 public:
  std::string WndName;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;

  // Width-or-height match for a screen: height when it is wider than 9:16.
  static float MatchForScreen(float width, float height);
};

}  // namespace game
