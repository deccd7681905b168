/*
 * Turns a stick direction into SDL touch events. Steer puts the finger down at Anchor, drags it on
 * later calls and lifts it for a zero direction; the destructor lifts it too, so no touch is left
 * hanging.
 */
#include "game/bot/VirtualFinger.h"

#include <SDL.h>

#include <algorithm>

#include "engine/input/Input.h"

namespace game {

VirtualFinger::~VirtualFinger() { Lift(); }

void VirtualFinger::Send(uint32_t type, eng::Vec2 pixels) {
  const eng::Vec2 screen = eng::Input::ScreenSize();
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = C_FingerId;
  e.tfinger.x = std::clamp(pixels.x / std::max(screen.x, 1.f), 0.f, 1.f);
  // SDL measures y from the top, 0 to 1: pixel 270 of 1080 becomes 0.75.
  e.tfinger.y = std::clamp(1.f - pixels.y / std::max(screen.y, 1.f), 0.f, 1.f);
  e.tfinger.pressure = 1;
  SDL_PushEvent(&e);
}

void VirtualFinger::Steer(eng::Vec2 dir) {
  if (dir == eng::Vec2(0)) {
    Lift();
    return;
  }
  if (glm::length(dir) > 1) dir = glm::normalize(dir);
  if (!_down) {
    // Down this frame, dragged from the next: the joystick takes a finger
    // only on the frame it goes down.
    Send(SDL_FINGERDOWN, Anchor);
    _down = true;
    _moved = false;
    _last = dir;
    return;
  }
  // _last already holds the direction from the press, so _moved makes sure the first drag is still
  // sent.
  if (_moved && glm::length(dir - _last) < 1e-3f) return;
  Send(SDL_FINGERMOTION, Anchor + dir * Radius);
  _moved = true;
  _last = dir;
}

void VirtualFinger::Lift() {
  if (!_down) return;
  Send(SDL_FINGERUP, _moved ? Anchor + _last * Radius : Anchor);
  _down = false;
  _moved = false;
}

}  // namespace game
