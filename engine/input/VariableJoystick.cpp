/*
 * Turns touches, a gamepad or the keyboard into one stick vector, plus the base and knob positions
 * to draw. Poll() works at most once a frame: it first follows or takes a finger through the
 * pointer entry points, and reads the fallbacks only when none holds the stick. Both paths write
 * _input, _base and _knob, which the const getters then read.
 */
#include "engine/input/VariableJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace eng {

DB_REGISTER_COMPONENT(VariableJoystick);

void VariableJoystick::Reflect(TypeInfo& t) {
  t.Enum("Type", &VariableJoystick::Type, {{"Fixed", 0}, {"Floating", 1}, {"Dynamic", 2}})
      .Field("AreaPosition", &VariableJoystick::AreaPosition)
      .Field("AreaSize", &VariableJoystick::AreaSize)
      .Field("FixedPosition", &VariableJoystick::FixedPosition)
      .Field("BaseRadius", &VariableJoystick::BaseRadius)
      .Field("HandleRange", &VariableJoystick::HandleRange)
      .Field("DeadZone", &VariableJoystick::DeadZone)
      .Enum("AxisOptions", &VariableJoystick::Axes, {{"Both", 0}, {"Horizontal", 1}, {"Vertical", 2}})
      .Field("SnapX", &VariableJoystick::SnapX)
      .Field("SnapY", &VariableJoystick::SnapY)
      .Field("AutoReadInput", &VariableJoystick::AutoReadInput)
      .Field("UseGamepad", &VariableJoystick::UseGamepad)
      .Field("UseKeyboard", &VariableJoystick::UseKeyboard);
}

void VariableJoystick::Awake() {
  _base = _knob = FixedPosition;
}

Vec4 VariableJoystick::ScreenArea() const {
  if (AreaSize.x > 0 && AreaSize.y > 0) return {AreaPosition.x, AreaPosition.y, AreaSize.x, AreaSize.y};
  Vec2 s = Input::ScreenSize();
  return {0, 0, s.x, s.y};
}

bool VariableJoystick::InArea(Vec2 p) const {
  Vec4 a = ScreenArea();
  return p.x >= a.x && p.y >= a.y && p.x <= a.x + a.z && p.y <= a.y + a.w;
}

// Snaps by the direction of the whole stick rather than by one component, which gives eight
// sectors of 45 degrees. An input of (0.2, 0.9) lies about 12.5 degrees from straight up, so x
// gives 0 and y gives 1; at (0.6, 0.6) the angle is 45 and both give 1.
float VariableJoystick::Snap(float value, bool horizontal) const {
  // Also keeps the division below from a zero length, since value is a component of _input.
  if (value == 0) return 0;
  if (Axes != AxisOptions::Both) return value > 0 ? 1.f : -1.f;
  // Angle of the stick from straight up, 0..180 degrees.
  float len = glm::length(_input);
  float angle = glm::degrees(std::acos(std::clamp(_input.y / len, -1.f, 1.f)));
  if (horizontal) {
    if (angle < 22.5f || angle > 157.5f) return 0;
  } else if (angle > 67.5f && angle < 112.5f) {
    return 0;
  }
  return value > 0 ? 1.f : -1.f;
}

float VariableJoystick::Horizontal() const { return SnapX ? Snap(_input.x, true) : _input.x; }
float VariableJoystick::Vertical() const { return SnapY ? Snap(_input.y, false) : _input.y; }

void VariableJoystick::Recompute(Vec2 pointer) {
  const float r = std::max(BaseRadius, 1.f);
  Vec2 in = (pointer - _base) / r;
  if (Axes == AxisOptions::Horizontal) in.y = 0;
  if (Axes == AxisOptions::Vertical) in.x = 0;
  float mag = glm::length(in);
  // With a radius of 100, a range of 1 and the base at (200, 200), a finger at (350, 200) gives
  // mag 1.5, so the base moves 50 to (250, 200). The input is then cut to (1, 0) and the knob
  // lands at x 350, under the finger.
  if (Type == JoystickType::Dynamic && mag > HandleRange && mag > 0) {
    // Pulled past the range: the base follows the finger.
    _base += in / mag * (mag - HandleRange) * r;
  }
  if (mag > 1) in /= mag;
  else if (mag < DeadZone) in = Vec2(0);
  _input = in;
  _knob = _base + _input * r * HandleRange;
}

bool VariableJoystick::OnPointerDown(int pointerId, Vec2 position) {
  if (IsPressed() || !InArea(position)) return false;
  _pointer = pointerId;
  if (Type != JoystickType::Fixed) _base = position;
  Recompute(position);
  PointerDownEvent.Invoke(position);
  return true;
}

void VariableJoystick::OnDrag(int pointerId, Vec2 position) {
  if (pointerId != _pointer || !IsPressed()) return;
  Recompute(position);
}

void VariableJoystick::OnPointerUp(int pointerId, Vec2 position) {
  if (pointerId != _pointer || !IsPressed()) return;
  // Released first, so that listeners already see the stick free and centred.
  Release();
  PointerUpEvent.Invoke(position);
}

void VariableJoystick::Release() {
  _pointer = C_NoPointer;
  _input = Vec2(0);
  if (Type == JoystickType::Fixed) _base = FixedPosition;
  _knob = _base;
}

void VariableJoystick::Poll() {
  if (_polledFrame == Time::FrameCount()) return;
  _polledFrame = Time::FrameCount();
  if (AutoReadInput) {
    if (IsPressed()) {
      const Touch* t = Input::FindTouch(_pointer);
      // The touch left the list without its end being seen here, so no PointerUpEvent is sent.
      if (!t) Release();
      else if (t->Phase == TouchPhase::Ended || t->Phase == TouchPhase::Canceled) OnPointerUp(t->FingerId, t->Position);
      else if (t->Phase == TouchPhase::Moved) OnDrag(t->FingerId, t->Position);
    }
    // Tested again rather than as an else: a finger let go above can be replaced by one that began
    // in the same frame.
    if (!IsPressed())
      for (const Touch& t : Input::Touches())
        if (t.Phase == TouchPhase::Began && OnPointerDown(t.FingerId, t.Position)) break;
  }
  if (IsPressed()) return;
  // No finger: a gamepad or the keyboard steers.
  Vec2 v(0);
  if (UseGamepad) v = Input::GamepadSteer();
  if (v == Vec2(0) && UseKeyboard) {
    auto k = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.f : 0.f; };
    v = {k(KeyCode::D, KeyCode::RightArrow) - k(KeyCode::A, KeyCode::LeftArrow),
         k(KeyCode::W, KeyCode::UpArrow) - k(KeyCode::S, KeyCode::DownArrow)};
    if (glm::length(v) > 1) v = glm::normalize(v);
  }
  if (Axes == AxisOptions::Horizontal) v.y = 0;
  if (Axes == AxisOptions::Vertical) v.x = 0;
  if (glm::length(v) < DeadZone) v = Vec2(0);
  _input = v;
  if (Type == JoystickType::Fixed) _base = FixedPosition;
  _knob = _base + _input * std::max(BaseRadius, 1.f) * HandleRange;
}

void VariableJoystick::Update() { Poll(); }

void VariableJoystick::OnDisable() {
  Release();
  // Marks no frame as polled, so the joystick reads input again even if re-enabled in the same
  // frame.
  _polledFrame = ~0ull;
}

}  // namespace eng
