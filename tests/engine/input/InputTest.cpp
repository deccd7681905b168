/*
 * Feeds synthetic SDL events into the queue, steps a frame so that the loop takes them in, and
 * then asks Input what it saw. Down and up answers last for a single frame, so the number of
 * frames stepped between a push and a check is part of each test. Positions are checked against a
 * screen of 1000 by 2000 pixels with the origin at the bottom left, while SDL counts y downward.
 * Input and the touch settings are global, so the fixture resets them before and after every test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// SDL copies the event, so passing a local is fine. It returns 1 only when the event was queued,
// and anything else fails the test with SDL's own message.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void Key(SDL_Scancode sc, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  e.key.repeat = repeat ? 1 : 0;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  Push(e);
}

// Normalised window coordinates with y down, as SDL reports fingers.
void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  Push(e);
}

// The which argument names the source device. Passing SDL_TOUCH_MOUSEID marks the event as one SDL
// derived from a touch.
void MouseButton(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  Push(e);
}

class InputTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Must come before Reset, or leftover events would be read later and press keys again.
    dbtest::StepFrames(1);  // drain events of earlier tests
    Input::Reset();
    Input::SetScreenSize({1000, 2000});
    Application::SetMultiTouchEnabled(true);
  }
  void TearDown() override {
    Input::Reset();
    // The setting outlives a test, and one of them leaves it off.
    Application::SetMultiTouchEnabled(true);
    EngineTest::TearDown();
  }
};

}  // namespace

TEST_F(InputTest, KeyDownHeldUpAcrossFrames) {
  struct Frame {
    std::vector<std::pair<bool, bool>> Events;  // (down, repeat) for W
    bool Down, Held, Up;
  };
  const Frame frames[] = {
      {{{true, false}}, true, true, false},   // pressed
      {{}, false, true, false},               // held
      {{{true, true}}, false, true, false},   // key repeat is no new press
      {{{false, false}}, false, false, true}, // released
      {{}, false, false, false},
      {{{true, false}, {false, false}}, true, false, true},  // tapped within one frame
      {{}, false, false, false},
  };
  int n = 0;
  // The rows form one continuous story. State carries over from row to row, so their order
  // matters.
  for (auto& f : frames) {
    for (auto [down, repeat] : f.Events) Key(SDL_SCANCODE_W, down, repeat);
    dbtest::StepFrames(1);
    // In the tapped row, down and up are both true while held is false, so a press shorter than a
    // frame is not lost.
    EXPECT_EQ(Input::GetKeyDown(KeyCode::W), f.Down) << "frame " << n;
    EXPECT_EQ(Input::GetKey(KeyCode::W), f.Held) << "frame " << n;
    EXPECT_EQ(Input::GetKeyUp(KeyCode::W), f.Up) << "frame " << n;
    EXPECT_FALSE(Input::GetKey(KeyCode::S)) << "frame " << n;
    ++n;
  }
}

TEST_F(InputTest, LosingFocusReleasesHeldKeysAndTouches) {
  Key(SDL_SCANCODE_J, true);
  Key(SDL_SCANCODE_LEFT, true);
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  dbtest::StepFrames(1);
  ASSERT_TRUE(Input::GetKey(KeyCode::J));
  ASSERT_TRUE(Input::GetKey(KeyCode::LeftArrow));
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  // No key-up was sent, so the releases come from the focus loss alone. The touch shows as
  // Canceled for this one frame and is gone in the next.
  dbtest::StepFrames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::J));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::J));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftArrow));
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Canceled);
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TouchPhasesAndPixelsWithTheOriginBottomLeft) {
  Finger(SDL_FINGERDOWN, 42, 0.25f, 0.75f);
  dbtest::StepFrames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  Touch t = Input::Touches()[0];
  // SDL's id 42 becomes 0, as touches get small numbers of their own.
  EXPECT_EQ(t.FingerId, 0);
  EXPECT_EQ(t.Phase, TouchPhase::Began);
  // x is 0.25 * 1000 = 250, and y is flipped: (1 - 0.75) * 2000 = 500.
  EXPECT_EQ(t.Position, Vec2(250, 500));
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Stationary);
  Finger(SDL_FINGERMOTION, 42, 0.3f, 0.7f);
  Finger(SDL_FINGERMOTION, 42, 0.35f, 0.65f);
  dbtest::StepFrames(1);
  t = Input::Touches()[0];
  EXPECT_EQ(t.Phase, TouchPhase::Moved);
  // Both motions fall in one frame and add up: x goes from 0.25 to 0.35, which is 100 pixels, and
  // y from 0.75 to 0.65, which is 200 pixels upward.
  EXPECT_NEAR(t.DeltaPosition.x, 100, 1e-3f);
  EXPECT_NEAR(t.DeltaPosition.y, 200, 1e-3f);
  Finger(SDL_FINGERUP, 42, 0.35f, 0.65f);
  dbtest::StepFrames(1);
  // A lifted finger stays listed as Ended for one frame, so its end can be seen before it
  // disappears.
  EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Ended);
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, SingleTouchModeCountsOnlyTheFirstFinger) {
  for (bool multi : {true, false}) {
    SCOPED_TRACE(multi ? "multi-touch" : "single touch");
    // Clears the touches of the previous round before the mode changes.
    Input::Reset();
    Application::SetMultiTouchEnabled(multi);
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    dbtest::StepFrames(1);
    EXPECT_EQ(Input::TouchCount(), multi ? 2 : 1);
    EXPECT_EQ(Input::Touches()[0].Position, Vec2(100, 1800));
    // The first finger lifts; the second stays what it was.
    Finger(SDL_FINGERUP, 1, 0.1f, 0.1f);
    // One frame shows the finger as Ended and the second removes it.
    dbtest::StepFrames(2);
    Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f);
    dbtest::StepFrames(1);
    // In single touch mode the second finger stays uncounted even though it is now the only one
    // down.
    EXPECT_EQ(Input::TouchCount(), multi ? 1 : 0);
    // A new finger counts again once nothing counted is down.
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
    dbtest::StepFrames(1);
    ASSERT_EQ(Input::TouchCount(), multi ? 2 : 1);
    // The new finger answers to number 0 in both modes, so the number freed by the first finger is
    // used again.
    EXPECT_EQ(Input::FindTouch(0)->Position, Vec2(500, 1000));
    Finger(SDL_FINGERUP, 2, 0.8f, 0.8f);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    dbtest::StepFrames(2);
  }
}

TEST_F(InputTest, LeftMouseButtonActsAsATouch) {
  MouseButton(true, 100, 1500);
  dbtest::StepFrames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_TRUE(Input::Touches()[0].IsMouse);
  EXPECT_EQ(Input::Touches()[0].FingerId, Input::C_MouseFingerId);
  // Mouse events carry pixels, so only y changes: 2000 - 1500 = 500.
  EXPECT_EQ(Input::Touches()[0].Position, Vec2(100, 500));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  MouseButton(false, 100, 1500);
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::Touches()[0].Phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  dbtest::StepFrames(1);
  // Mouse events SDL makes up from touches are not counted twice.
  MouseButton(true, 10, 10, SDL_TOUCH_MOUSEID);
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Turns off only the conversion to touches. The button itself can still be read.
  Input::SetMouseAsTouch(false);
  MouseButton(true, 10, 10);
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::TouchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(0));
  // Neither SetUp nor TearDown restores this setting, so the test has to do it.
  Input::SetMouseAsTouch(true);
}

// A virtual pad through SDL's own game controller layer: plugged in,
// steered, pressed, pulled out.
TEST_F(InputTest, GamepadHotPlugSticksDPadAndButtons) {
  // Called before the device is attached, so that the attachment is reported as a new connection.
  Input::EnableGamepads();
  int connected = 0, disconnected = 0;
  auto c1 = Input::GamepadConnectedEvent().Subscribe([&](int) { ++connected; });
  auto c2 = Input::GamepadDisconnectedEvent().Subscribe([&](int) { ++disconnected; });
  // Uses SDL's full controller axis and button counts, so every controller constant below is a
  // valid index on the device.
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  dbtest::StepFrames(1);
  ASSERT_EQ(Input::GamepadCount(), 1);
  EXPECT_EQ(connected, 1);
  // The device index is first turned into an instance id. SDL finds only opened joysticks this
  // way, so a result also shows that Input opened the device.
  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_TRUE(js);

  // Stick pushed up and right; SDL's y grows downward.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, -32768);
  dbtest::StepFrames(1);
  Vec2 steer = Input::GamepadSteer();
  // Both axes at full would give a length of 1.41. The steer vector is cut to length 1, so each
  // part is 0.7071.
  EXPECT_NEAR(steer.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(steer.y, 0.7071f, 1e-3f);
  EXPECT_NEAR(Input::GetGamepadAxis(GamepadAxis::LeftY), 1.f, 1e-3f);
  // Inside the dead zone the stick is at rest.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 3000);
  // 3000 of 32767 is about 0.09 on each axis.
  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTY, 3000);
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::GamepadSteer(), Vec2(0));
  // The d-pad wins over the stick.
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::GamepadSteer(), Vec2(-1, 0));
  EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::South));
  dbtest::StepFrames(1);
  // The button is still held, but down is true only in the frame of the press.
  EXPECT_FALSE(Input::GetGamepadButtonDown(GamepadButton::South));
  EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::South));
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  dbtest::StepFrames(1);
  EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::South));

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  dbtest::StepFrames(1);
  EXPECT_EQ(Input::GamepadCount(), 0);
  EXPECT_EQ(disconnected, 1);
  // D-pad left was never released, so a zero here shows that the state goes away with the device.
  EXPECT_EQ(Input::GamepadSteer(), Vec2(0));
}
