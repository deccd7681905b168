#pragma once
// A finger on the UI, as a person uses it: a control is found by the name a
// person reads it by (its window and its own name), and a tap lands at its
// centre on the screen through the event system only when nothing else
// covers that point (a control under a pop-up cannot be tapped).
#include <string>

#include "engine/core/MathTypes.h"

namespace eng {
class GameObject;
}

namespace game {

class ScreenTap {
 public:
  static constexpr int C_PointerId = 31;

  // The shown control named name inside a shown object named window (empty
  // window: anywhere), or none.
  static eng::GameObject* Find(const std::string& window, const std::string& name);
  // The control's centre on the screen, when a tap there would reach it.
  static bool TapPoint(eng::GameObject* control, eng::Vec2& at);
  // Taps the control; false when it cannot be reached.
  static bool Tap(eng::GameObject* control);
  // Drags a finger across the control's centre by (dx, dy) screen pixels in
  // a few steps, as when scrolling a list; false when it cannot be reached.
  static bool Swipe(eng::GameObject* control, eng::Vec2 by);
};

}  // namespace game
