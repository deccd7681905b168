#pragma once
// A finger on the touch screen, as a person's would be: it goes down, drags
// and lifts through the platform's touch events, so the on-screen joystick
// and the input service read it exactly like a real touch (one frame later,
// when the events are pumped).
#include <cstdint>

#include "engine/core/MathTypes.h"

namespace game {

class VirtualFinger {
 public:
  // A finger id no real touch screen hands out.
  static constexpr int64_t C_FingerId = 7001;

  // Where the finger goes down (pixels, origin bottom-left) and how far it
  // drags for a full stick (the joystick's radius).
  eng::Vec2 Anchor{270, 260};
  float Radius = 100;

  // Holds the stick along dir (x right, y up on the screen; length up to
  // 1), or lets go for a zero dir. Only changes are sent.
  void Steer(eng::Vec2 dir);
  void Lift();
  bool IsDown() const { return _down; }
  ~VirtualFinger();

 private:
  void Send(uint32_t type, eng::Vec2 pixels);
  bool _down = false;
  bool _moved = false;
  eng::Vec2 _last{0};
};

}  // namespace game
