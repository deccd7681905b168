/*
 * Drives the on-screen joystick in two ways and checks the direction, base and knob that result.
 * Most tests call the pointer methods directly on a joystick whose own input sources are switched
 * off, so the answers need no frame. The others switch a source back on, push SDL events and step
 * frames, which covers the road through Input. Positions are pixels from the bottom left of a 1000
 * by 2000 screen, and input is the finger's distance from the base divided by the base radius.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/VariableJoystick.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

class VariableJoystickTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Drains events left by earlier tests, so that Reset leaves nothing pending.
    dbtest::StepFrames(1);
    Input::Reset();
    Input::SetScreenSize({1000, 2000});
  }
  void TearDown() override {
    Input::Reset();
    Application::SetMultiTouchEnabled(true);
    EngineTest::TearDown();
  }
  // Switches off every input source, so that only direct pointer calls move the joystick. Tests
  // turn on the one they need. The game object holds the component, so the pointer is not to be
  // deleted.
  VariableJoystick* NewJoystick() {
    auto* j = GameObject::Create("Joystick")->AddComponent<VariableJoystick>();
    j->AutoReadInput = false;
    j->UseKeyboard = false;
    j->UseGamepad = false;
    return j;
  }
  // Takes pixels with y up and undoes the conversion Input will make: {300, 400} becomes x 0.3 and
  // y 1 - 0.2 = 0.8.
  static void Finger(Uint32 type, SDL_FingerID id, Vec2 px) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = px.x / 1000.f;
    e.tfinger.y = 1.f - px.y / 2000.f;
    SDL_PushEvent(&e);
  }
};

}  // namespace

TEST_F(VariableJoystickTest, DeadZoneClampAxesAndSnapping) {
  struct Case {
    float DeadZone;
    AxisOptions Axes;
    bool Snap;
    Vec2 Offset;  // finger from where it went down, pixels (radius 100)
    Vec2 Expect;
  };
  // The offset {300, 400} is 500 pixels long, five radii, so it is cut to (0.6, 0.8). With
  // Horizontal and dead zone 0.5, {30, 80} loses its y first, and the remaining 0.3 falls inside
  // the zone. Snapping picks the nearest of eight directions: {50, 15} lies about 17 degrees off
  // the x axis and gives (1, 0), and {50, 50} gives (1, 1), which is not scaled to length 1.
  const Case cases[] = {
      {0.2f, AxisOptions::Both, false, {10, 0}, {0, 0}},           // inside the dead zone
      {0.2f, AxisOptions::Both, false, {-19, 0}, {0, 0}},
      {0.2f, AxisOptions::Both, false, {21, 0}, {0.21f, 0}},       // just outside: raw, not rescaled
      {0.2f, AxisOptions::Both, false, {50, -30}, {0.5f, -0.3f}},
      {0.2f, AxisOptions::Both, false, {0, -100}, {0, -1}},
      {0.2f, AxisOptions::Both, false, {300, 400}, {0.6f, 0.8f}},  // clamped to length 1
      {0, AxisOptions::Both, false, {3, 0}, {0.03f, 0}},
      {0, AxisOptions::Horizontal, false, {30, 80}, {0.3f, 0}},
      {0, AxisOptions::Vertical, false, {300, -80}, {0, -0.8f}},
      {0.5f, AxisOptions::Horizontal, false, {30, 80}, {0, 0}},    // dead zone after the axis cut
      {0, AxisOptions::Both, true, {50, 15}, {1, 0}},              // eight directions
      {0, AxisOptions::Both, true, {50, 50}, {1, 1}},
      {0, AxisOptions::Both, true, {-10, 60}, {0, 1}},
      {0, AxisOptions::Both, true, {-40, -35}, {-1, -1}},
      {0, AxisOptions::Horizontal, true, {5, 90}, {1, 0}},
  };
  for (auto& c : cases) {
    // A new joystick for each row, so no press or setting carries over.
    auto* j = NewJoystick();
    j->BaseRadius = 100;
    j->DeadZone = c.DeadZone;
    j->Axes = c.Axes;
    j->SnapX = j->SnapY = c.Snap;
    // The base appears where the finger lands, so the offset alone decides the input.
    ASSERT_TRUE(j->OnPointerDown(3, {400, 600}));
    j->OnDrag(3, Vec2(400, 600) + c.Offset);
    SCOPED_TRACE(testing::Message() << "offset " << c.Offset.x << "," << c.Offset.y << " dead " << c.DeadZone);
    EXPECT_NEAR(j->Horizontal(), c.Expect.x, 1e-5f);
    EXPECT_NEAR(j->Vertical(), c.Expect.y, 1e-5f);
    // The knob shows the (unsnapped) input within the base's range.
    Vec2 knob = j->KnobPosition() - j->BasePosition();
    // The small excess allows for rounding in the square root.
    EXPECT_LE(glm::length(knob), 100.001f);
    EXPECT_NEAR(knob.x, j->RawInput().x * 100, 1e-3f);
    EXPECT_NEAR(knob.y, j->RawInput().y * 100, 1e-3f);
  }
}

TEST_F(VariableJoystickTest, FloatingFixedAndDynamicBases) {
  auto* j = NewJoystick();
  // The area spans x from 0 to 500, which puts the first press at x 600 outside.
  j->AreaPosition = {0, 0};
  j->AreaSize = {500, 1000};
  std::vector<Vec2> downs, ups;
  auto sub1 = j->PointerDownEvent.Subscribe([&](Vec2 p) { downs.push_back(p); });
  auto sub2 = j->PointerUpEvent.Subscribe([&](Vec2 p) { ups.push_back(p); });
  EXPECT_FALSE(j->IsBaseVisible());
  EXPECT_FALSE(j->OnPointerDown(1, {600, 100}));  // outside the area
  ASSERT_TRUE(j->OnPointerDown(1, {200, 300}));
  EXPECT_TRUE(j->IsBaseVisible());
  EXPECT_EQ(j->BasePosition(), Vec2(200, 300));   // appears under the finger
  EXPECT_EQ(j->Direction(), Vec2(0));
  EXPECT_FALSE(j->OnPointerDown(2, {100, 100}));  // a second finger does not take it over
  // Drags are matched by pointer id. Finger 2 never took hold, so its move changes nothing.
  j->OnDrag(2, {0, 0});
  EXPECT_EQ(j->Direction(), Vec2(0));
  // The up event reports where the finger left, 260, while the base stays at 200 and the knob
  // returns to it.
  j->OnPointerUp(1, {260, 300});
  EXPECT_FALSE(j->IsPressed());
  EXPECT_EQ(j->Direction(), Vec2(0));
  EXPECT_EQ(j->KnobPosition(), j->BasePosition());
  EXPECT_EQ(downs, std::vector<Vec2>{Vec2(200, 300)});
  EXPECT_EQ(ups, std::vector<Vec2>{Vec2(260, 300)});

  j->Type = JoystickType::Fixed;
  j->FixedPosition = {150, 150};
  // Called after the type and position change and before the next press, so that the press starts
  // from rest.
  j->Release();
  ASSERT_TRUE(j->OnPointerDown(1, {200, 150}));
  EXPECT_EQ(j->BasePosition(), Vec2(150, 150));
  // The base does not move to the finger, so the press alone gives input: (200 - 150) / 100 = 0.5,
  // with no drag.
  EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-5f);
  j->OnPointerUp(1, {200, 150});

  j->Type = JoystickType::Dynamic;
  ASSERT_TRUE(j->OnPointerDown(1, {200, 200}));
  j->OnDrag(1, {500, 200});  // pulled 2 radii past the range: the base follows
  // The finger is 300 pixels away and the range is 100, so the base moves the remaining 200, from
  // 200 to 400. That leaves the knob at full reach under the finger.
  EXPECT_EQ(j->BasePosition(), Vec2(400, 200));
  EXPECT_EQ(j->Direction(), Vec2(1, 0));
  EXPECT_EQ(j->KnobPosition(), Vec2(500, 200));
}

// The whole road: SDL finger events through Input to the joystick.
TEST_F(VariableJoystickTest, ReadsFingersFromInputAndIgnoresASecondFingerInSingleTouch) {
  // The fixture's TearDown turns this back on.
  Application::SetMultiTouchEnabled(false);
  auto* j = NewJoystick();
  j->AutoReadInput = true;
  Finger(SDL_FINGERDOWN, 11, {300, 400});
  dbtest::StepFrames(1);
  ASSERT_TRUE(j->IsPressed());
  Finger(SDL_FINGERDOWN, 12, {900, 1900});
  Finger(SDL_FINGERMOTION, 11, {300, 350});
  dbtest::StepFrames(1);
  // The finger moved from 400 down to 350, so the input is -50 / 100. The second finger pressed in
  // the same frame has no part in it.
  EXPECT_NEAR(j->Vertical(), -0.5f, 1e-3f);
  Finger(SDL_FINGERUP, 11, {300, 350});
  dbtest::StepFrames(1);
  EXPECT_FALSE(j->IsPressed());
  EXPECT_EQ(j->Direction(), Vec2(0));
  // The ignored second finger moving does not grab the joystick.
  Finger(SDL_FINGERMOTION, 12, {800, 1800});
  // Finger 12 is still down and moving, but it was never counted, so lifting the first finger does
  // not promote it.
  dbtest::StepFrames(1);
  EXPECT_FALSE(j->IsPressed());
}

TEST_F(VariableJoystickTest, KeyboardSteersWhileNoFingerAndDisablingZeroes) {
  auto* j = NewJoystick();
  j->UseKeyboard = true;
  auto key = [](SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    SDL_PushEvent(&e);
  };
  key(SDL_SCANCODE_W, true);
  key(SDL_SCANCODE_D, true);
  dbtest::StepFrames(1);
  // Two keys give a diagonal of length 1, so each part is 0.7071.
  EXPECT_NEAR(j->Horizontal(), 0.7071f, 1e-3f);
  EXPECT_NEAR(j->Vertical(), 0.7071f, 1e-3f);
  // A finger takes over from the keys.
  ASSERT_TRUE(j->OnPointerDown(1, {500, 500}));
  j->OnDrag(1, {500, 450});
  // W and D are still held during this frame, so it shows that the pointer's value is not
  // overwritten by the keys.
  dbtest::StepFrames(1);
  EXPECT_NEAR(j->Vertical(), -0.5f, 1e-3f);
  j->GetGameObject()->SetActive(false);
  // Checked without stepping a frame, so deactivation has to release the pointer and zero the
  // input at once.
  EXPECT_FALSE(j->IsPressed());
  EXPECT_EQ(j->Direction(), Vec2(0));
  // Lets go of the keys and runs a frame to take the events in, so that neither is left for the
  // next test.
  key(SDL_SCANCODE_W, false);
  key(SDL_SCANCODE_D, false);
  dbtest::StepFrames(1);
}
