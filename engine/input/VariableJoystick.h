#pragma once
// The on-screen joystick: a base and a knob in screen pixels (origin
// bottom-left). Only logic lives here; the UI draws BasePosition() and
// KnobPosition() while IsBaseVisible().
//
//   Fixed     the base stays at FixedPosition; a finger in the area drags the knob
//   Floating  the base appears where the finger goes down in the area
//   Dynamic   like Floating, and the base follows a finger that pulls past the range
//
// The knob follows the finger within BaseRadius * HandleRange. The input is
// the finger's offset over BaseRadius, limited to length 1, zero inside the
// DeadZone, one axis only with AxisOptions. Horizontal()/Vertical() snap to
// -1, 0 or 1 when SnapX/SnapY are on (eight directions for both axes).
//
// With AutoReadInput the joystick takes pointers from Input itself (the
// first touch that begins in its area); a UI event system may instead call
// OnPointerDown/OnDrag/OnPointerUp. While no finger holds it, a gamepad
// (UseGamepad) and the arrow keys or WASD (UseKeyboard) move the knob.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Reflection.h"

namespace eng {

enum class JoystickType { Fixed = 0, Floating = 1, Dynamic = 2 };
enum class AxisOptions { Both = 0, Horizontal = 1, Vertical = 2 };

class VariableJoystick : public Component {
 public:
  JoystickType Type = JoystickType::Floating;
  // The area fingers go down in: bottom-left corner and size in pixels; a
  // size without area means the whole screen.
  Vec2 AreaPosition{0, 0};
  Vec2 AreaSize{0, 0};
  Vec2 FixedPosition{200, 200};
  float BaseRadius = 100;  // pixels
  float HandleRange = 1;
  float DeadZone = 0;
  AxisOptions Axes = AxisOptions::Both;
  bool SnapX = false;
  bool SnapY = false;
  bool AutoReadInput = true;
  bool UseGamepad = true;
  bool UseKeyboard = true;

  Event<Vec2> PointerDownEvent;  // position of the finger
  Event<Vec2> PointerUpEvent;

  static void Reflect(TypeInfo& t);

  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  Vec2 RawInput() const { return _input; }
  Vec2 BasePosition() const { return _base; }
  Vec2 KnobPosition() const { return _knob; }
  bool IsPressed() const { return _pointer != C_NoPointer; }
  bool IsBaseVisible() const { return Type == JoystickType::Fixed || IsPressed(); }
  int PointerId() const { return _pointer; }
  // The area in pixels (the whole screen when Area has no size).
  Vec4 ScreenArea() const;
  bool InArea(Vec2 p) const;

  // Pointer entry points; false when the joystick does not take the pointer.
  bool OnPointerDown(int pointerId, Vec2 position);
  void OnDrag(int pointerId, Vec2 position);
  void OnPointerUp(int pointerId, Vec2 position);
  // Lets go without a pointer-up notification (hidden, disabled).
  void Release();

  // Reads this frame's pointers and fallbacks once per frame; Update calls
  // it, readers that run earlier in the frame may call it first.
  void Poll();

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  static constexpr int C_NoPointer = -1000;

 private:
  void Recompute(Vec2 pointer);
  float Snap(float value, bool horizontal) const;

  Vec2 _input{0};
  Vec2 _base{0};
  Vec2 _knob{0};
  int _pointer = C_NoPointer;
  uint64_t _polledFrame = ~0ull;
};

}  // namespace eng
