/*
 * Sends SDL finger events through input, stick and view, and checks where the pictures end up in
 * screen pixels. The stick works in pixels and the view in canvas units; the fixture's scale of
 * 0.5 keeps a mix-up of the two from passing unnoticed. The pictures follow a finger on the next
 * stepped frame, not at once.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/VariableJoystick.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/InputService.h"
#include "game/ui/JoystickView.h"
#include "support/TestEnv.h"

using namespace eng;
using game::InputService;
using game::JoystickView;

namespace {

// Pixels with the origin bottom-left, sent as SDL reports fingers.
void Finger(Uint32 type, Vec2 px) {
  Vec2 screen = Canvas::ScreenSize();
  SDL_Event e{};
  e.type = type;
  // One fixed id, so motion and release events belong to the finger that went down.
  e.tfinger.fingerId = 3;
  // SDL reports fingers as fractions from the top-left corner, hence the flip of y: 300 pixels up
  // on a screen 1000 high becomes 0.7.
  e.tfinger.x = px.x / screen.x;
  e.tfinger.y = 1 - px.y / screen.y;
  SDL_PushEvent(&e);
}

class JoystickViewTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dbtest::StepFrames(1);
    Input::Reset();
    // Matches the canvas size, so that finger fractions turn back into the pixels the test started
    // from.
    Input::SetScreenSize(Canvas::ScreenSize());

    auto* input = GameObject::Create("Input");
    Stick = input->AddComponent<VariableJoystick>();
    Stick->Type = JoystickType::Floating;
    Stick->BaseRadius = 120;
    Service = input->AddComponent<InputService>();
    Service->Joystick = Stick;

    // A HUD canvas that halves pixels (reference twice the headless screen).
    auto* hud = GameObject::Create("Hud");
    hud->AddComponent<RectTransform>();
    hud->AddComponent<Canvas>();
    auto* scaler = hud->AddComponent<CanvasScaler>();
    scaler->ReferenceResolution = Canvas::ScreenSize() * 2.f;
    Hud = hud->GetComponent<Canvas>();
    // A button under the stick: the pictures must not take its presses.
    auto* button = GameObject::Create("Button", hud->GetTransform());
    auto* brt = button->AddComponent<RectTransform>();
    brt->SetAnchors({0, 0}, {1, 1});
    brt->SetSizeDelta({0, 0});
    button->AddComponent<Image>();

    // Created after the button and over the same full area, so its pictures lie on top and would
    // catch the press if they took part in raycasts.
    auto* area = GameObject::Create("Joystick", hud->GetTransform());
    auto* art = area->AddComponent<RectTransform>();
    art->SetAnchors({0, 0}, {1, 1});
    art->SetSizeDelta({0, 0});
    auto image = [&](const char* name) {
      auto* go = GameObject::Create(name, area->GetTransform());
      auto* rt = go->AddComponent<RectTransform>();
      go->AddComponent<Image>();
      return rt;
    };
    Base = image("Base");
    Knob = image("Knob");
    View = area->AddComponent<JoystickView>();
    View->Joystick = Stick;
    View->Base = Base;
    View->Knob = Knob;
    // Lets the view run once and hide the pictures while nothing is pressed.
    dbtest::StepFrames(1);
  }
  void TearDown() override {
    Input::Reset();
    EngineTest::TearDown();
  }

  // Where an image's centre is and how wide it is, in screen pixels.
  Vec2 CentrePx(RectTransform* rt) {
    // Layout runs first, so the position read below reflects the latest anchors and offsets.
    UiSystem::Layout();
    return RectTransformUtility::WorldToScreenPoint(nullptr, rt->GetTransform()->Position());
  }
  // Canvas units times the scale give pixels: a base of 480 units at 0.5 is 240 wide, twice the
  // radius of 120.
  float WidthPx(RectTransform* rt) { return rt->Size().x * Hud->ScaleFactor(); }
  bool Shown(RectTransform* rt) { return rt->GetGameObject()->ActiveInHierarchy(); }

  VariableJoystick* Stick = nullptr;
  InputService* Service = nullptr;
  Canvas* Hud = nullptr;
  RectTransform* Base = nullptr;
  RectTransform* Knob = nullptr;
  JoystickView* View = nullptr;
};

}  // namespace

TEST_F(JoystickViewTest, BaseAtThePressKnobUnderTheFingerWithinTheRingHiddenOnRelease) {
  ASSERT_FLOAT_EQ(Hud->ScaleFactor(), 0.5f);
  EXPECT_FALSE(Shown(Base));
  EXPECT_FALSE(Shown(Knob));

  const Vec2 press{150, 300};
  Finger(SDL_FINGERDOWN, press);
  dbtest::StepFrames(1);
  ASSERT_TRUE(Stick->IsPressed());
  ASSERT_TRUE(Shown(Base));
  ASSERT_TRUE(Shown(Knob));
  EXPECT_NEAR(CentrePx(Base).x, press.x, 0.5f);
  EXPECT_NEAR(CentrePx(Base).y, press.y, 0.5f);
  EXPECT_NEAR(WidthPx(Base), 2 * Stick->BaseRadius, 0.5f);
  EXPECT_NEAR(CentrePx(Knob).x, press.x, 0.5f);

  // Inside the ring the knob sits under the finger; past it, on the rim.
  struct Case {
    Vec2 Finger, Knob;
  };
  // From the press at (150, 300) the first offset is (50, -40), about 64 long and inside 120, so
  // the knob follows it. The others, 400 right and 300 down, are cut to 120: (270, 300) and (150,
  // 180).
  const Case cases[] = {
      {{200, 260}, {200, 260}},
      {{150 + 400, 300}, {150 + 120, 300}},
      {{150, 300 - 300}, {150, 300 - 120}},
  };
  for (const auto& c : cases) {
    Finger(SDL_FINGERMOTION, c.Finger);
    dbtest::StepFrames(1);
    Vec2 k = CentrePx(Knob);
    EXPECT_NEAR(k.x, c.Knob.x, 0.5f) << c.Finger.x << "," << c.Finger.y;
    EXPECT_NEAR(k.y, c.Knob.y, 0.5f) << c.Finger.x << "," << c.Finger.y;
    EXPECT_NEAR(CentrePx(Base).x, press.x, 0.5f);  // a floating base stays put
  }
  // The pictures never stand between a finger and the UI under them.
  auto hits = UiSystem::Raycast(CentrePx(Knob));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().Go->Name(), "Button");

  Finger(SDL_FINGERUP, {200, 260});
  dbtest::StepFrames(1);
  EXPECT_FALSE(Stick->IsPressed());
  EXPECT_FALSE(Shown(Base));
  EXPECT_FALSE(Shown(Knob));
}

TEST_F(JoystickViewTest, ClosedInputHidesAFixedStickAndAHeldOne) {
  Stick->Type = JoystickType::Fixed;
  Stick->FixedPosition = {300, 200};
  dbtest::StepFrames(1);
  ASSERT_TRUE(Shown(Base));  // a fixed stick shows with no finger on it
  EXPECT_NEAR(CentrePx(Base).x, 300, 0.5f);
  EXPECT_NEAR(CentrePx(Base).y, 200, 0.5f);

  Finger(SDL_FINGERDOWN, {320, 210});
  dbtest::StepFrames(1);
  ASSERT_TRUE(Stick->IsPressed());
  Service->DoClose();
  dbtest::StepFrames(1);
  EXPECT_FALSE(Shown(Base));
  EXPECT_FALSE(Shown(Knob));

  // The finger is lifted while input is closed, so the stick reopens unpressed and shows again
  // because it is fixed.
  Finger(SDL_FINGERUP, {320, 210});
  dbtest::StepFrames(1);
  Service->DoOpen();
  dbtest::StepFrames(1);
  EXPECT_TRUE(Shown(Base));
  // Back at its fixed place and not at the finger's 320.
  EXPECT_NEAR(CentrePx(Base).x, 300, 0.5f);
}
