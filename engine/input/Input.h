#pragma once
// Keyboard, pointers (touch and mouse) and gamepads, as the game reads them
// once per frame. State changes arrive as SDL events while the main loop pumps
// them; "down" and "up" are true for the frame in which the change arrived,
// "held" from the press until the release.
//
// Screen positions are pixels with the origin at the bottom-left and y up.
// On desktop the left mouse button acts as a touch (finger id C_MouseFingerId).
// With Application::MultiTouchEnabled() off only the first finger counts;
// others are ignored until every counted finger is up.
// Losing the window focus releases every key, button and touch, so nothing
// stays stuck.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/input/Gamepad.h"
#include "engine/input/KeyCode.h"

union SDL_Event;

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int FingerId = 0;       // small numbers, reused after release
  Vec2 Position{0};       // pixels
  Vec2 DeltaPosition{0};  // since last frame
  TouchPhase Phase = TouchPhase::Began;
  bool IsMouse = false;
};

class Input {
 public:
  static constexpr int C_MouseFingerId = 100;
  static constexpr float C_GamepadDeadZone = 0.2f;

  // Keyboard.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool AnyKey();
  // Text typed this frame (UTF-8).
  static const std::string& InputString();

  // Pointers, including those that ended this frame.
  static int TouchCount();
  static const std::vector<Touch>& Touches();
  static const Touch* FindTouch(int fingerId);
  static bool MouseAsTouch();
  static void SetMouseAsTouch(bool on);
  static Vec2 MousePosition();
  static bool GetMouseButton(int button);  // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float MouseScrollDelta();

  // The drawable size in pixels: the window's once an event came from it,
  // else what SetScreenSize gave (540 x 960, the headless layout size).
  static Vec2 ScreenSize();
  static void SetScreenSize(Vec2 pixels);

  // Gamepads (hot-plugged). Buttons and axes answer for any connected pad.
  static void EnableGamepads();  // done at the first frame unless headless
  static int GamepadCount();
  static bool GetGamepadButton(GamepadButton b);
  static bool GetGamepadButtonDown(GamepadButton b);
  static bool GetGamepadButtonUp(GamepadButton b);
  // Sticks in [-1, 1] with y up; triggers in [0, 1]; dead zone applied.
  static float GetGamepadAxis(GamepadAxis a);
  // Steering from the first pad that steers: the d-pad when pressed, else the
  // left stick; length at most 1.
  static Vec2 GamepadSteer();
  static Event<int>& GamepadConnectedEvent();     // instance id
  static Event<int>& GamepadDisconnectedEvent();  // instance id

  // The main loop calls these through its hooks; tests may call HandleEvent
  // with events they build.
  static void BeginFrame();
  static void HandleEvent(const SDL_Event& e);
  // Forgets every state (tests).
  static void Reset();
};

}  // namespace eng
