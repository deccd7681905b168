/*
 * Feeds raw SDL key events and direct joystick calls to an InputService and reads back its
 * direction and key reports. A pushed event has no effect until a frame is stepped, so the tests
 * step one before they check. Directions lie in the ground plane: right is +x, forward is +z and y
 * stays 0. Keyboard mode takes them from W, A, S and D, joystick mode from the stick's axes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/VariableJoystick.h"
#include "game/ui/InputService.h"
#include "support/TestEnv.h"

using namespace eng;
using game::InputService;
using game::KeyCodeInputParam;

namespace {

void Key(SDL_Scancode sc, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = sc;
  SDL_PushEvent(&e);
}

class InputServiceTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dbtest::StepFrames(1);
    // Input state is shared between tests, so keys held by an earlier one are cleared here and
    // again in TearDown.
    Input::Reset();
  }
  void TearDown() override {
    Input::Reset();
    EngineTest::TearDown();
  }
  InputService* NewService(bool withJoystick) {
    auto* go = GameObject::Create("Input");
    auto* svc = go->AddComponent<InputService>();
    if (withJoystick) {
      auto* j = GameObject::Create("Joystick", go->GetTransform())->AddComponent<VariableJoystick>();
      // With its own readers off, the stick moves only through the OnPointerDown and OnDrag calls
      // a test makes.
      j->AutoReadInput = false;
      j->UseKeyboard = false;
      j->UseGamepad = false;
      svc->Joystick = j;
    }
    return svc;
  }
};

}  // namespace

TEST_F(InputServiceTest, KeyboardModeGivesUnitDirections) {
  struct Case {
    std::vector<SDL_Scancode> Held;
    Vec3 Expect;
  };
  // One over the square root of two: W and D add up to (1, 0, 1), which is scaled back to length
  // 1. Opposite keys cancel first, so W, S and D give (1, 0, 0).
  const float d = 0.70710678f;
  const Case cases[] = {
      {{}, {0, 0, 0}},
      {{SDL_SCANCODE_W}, {0, 0, 1}},
      {{SDL_SCANCODE_S}, {0, 0, -1}},
      {{SDL_SCANCODE_A}, {-1, 0, 0}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, 0, d}},
      {{SDL_SCANCODE_S, SDL_SCANCODE_A}, {-d, 0, -d}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0, 0}},
      {{SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_D}, {1, 0, 0}},
      {{SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0, 0}},
      {{SDL_SCANCODE_UP}, {0, 0, 0}},  // arrows are not part of keyboard mode
  };
  auto* svc = NewService(false);
  svc->IsUseJoystick = false;
  for (auto& c : cases) {
    for (auto k : c.Held) Key(k, true);
    dbtest::StepFrames(1);
    Vec3 v = svc->CurInput();
    EXPECT_NEAR(v.x, c.Expect.x, 1e-5f) << c.Held.size();
    EXPECT_EQ(v.y, 0.f);
    EXPECT_NEAR(v.z, c.Expect.z, 1e-5f) << c.Held.size();
    // Released and stepped so that the next case starts with no key held.
    for (auto k : c.Held) Key(k, false);
    dbtest::StepFrames(1);
  }
}

TEST_F(InputServiceTest, KeysJKLReportPressHoldReleaseInOrder) {
  auto* svc = NewService(false);
  std::vector<std::pair<KeyCode, int>> got;
  svc->KeyCodeOpHandler = [&](KeyCodeInputParam p) { got.emplace_back(p.KC, p.TouchFlag); };
  using V = std::vector<std::pair<KeyCode, int>>;
  Key(SDL_SCANCODE_K, true);
  Key(SDL_SCANCODE_J, true);
  Key(SDL_SCANCODE_Q, true);  // not one of the three
  dbtest::StepFrames(1);
  // The flags are 0 for press, 2 for hold and 1 for release. Keys are reported in the order J, K,
  // L whatever the order pressed: K went down first here.
  EXPECT_EQ(got, (V{{KeyCode::J, 0}, {KeyCode::J, 2}, {KeyCode::K, 0}, {KeyCode::K, 2}}));
  got.clear();
  Key(SDL_SCANCODE_J, false);
  dbtest::StepFrames(1);
  EXPECT_EQ(got, (V{{KeyCode::J, 1}, {KeyCode::K, 2}}));
  got.clear();
  Key(SDL_SCANCODE_K, false);
  Key(SDL_SCANCODE_L, true);
  Key(SDL_SCANCODE_L, false);  // tapped within one frame: press and release, no hold
  dbtest::StepFrames(1);
  EXPECT_EQ(got, (V{{KeyCode::K, 1}, {KeyCode::L, 0}, {KeyCode::L, 1}}));
  // A handler that lets itself go mid-frame is not called again.
  got.clear();
  // J's press would be followed by a hold in the same frame; clearing the handler in the first
  // call stops that. The report is recorded before the assignment, which may end the running
  // lambda.
  svc->KeyCodeOpHandler = [&](KeyCodeInputParam p) {
    got.emplace_back(p.KC, p.TouchFlag);
    svc->KeyCodeOpHandler = nullptr;
  };
  Key(SDL_SCANCODE_J, true);
  dbtest::StepFrames(1);
  EXPECT_EQ(got, (V{{KeyCode::J, 0}}));
}

TEST_F(InputServiceTest, JoystickModeReadsTheAxesAndDoCloseZeroesUntilItReportsAgain) {
  auto* svc = NewService(true);
  auto* j = svc->Joystick.Get();
  ASSERT_TRUE(j->OnPointerDown(1, {200, 200}));
  j->OnDrag(1, {250, 170});  // radius 100: (0.5, -0.3), not normalised
  dbtest::StepFrames(1);
  EXPECT_NEAR(svc->CurInput().x, 0.5f, 1e-5f);
  EXPECT_NEAR(svc->CurInput().z, -0.3f, 1e-5f);
  j->SnapX = true;
  dbtest::StepFrames(1);
  EXPECT_NEAR(svc->CurInput().x, 1.f, 1e-5f);  // snapped as the joystick reports it

  svc->DoClose();
  EXPECT_EQ(svc->CurInput(), Vec3(0));
  EXPECT_FALSE(j->GetGameObject()->ActiveSelf());
  dbtest::StepFrames(3);
  EXPECT_EQ(svc->CurInput(), Vec3(0));
  svc->DoOpen();
  EXPECT_TRUE(j->GetGameObject()->ActiveSelf());
  dbtest::StepFrames(1);
  EXPECT_EQ(svc->CurInput(), Vec3(0));  // the old finger is gone
  // Closing dropped finger 1, so a new press is needed. A drag of 100 pixels up over a radius of
  // 100 gives z = 1.
  ASSERT_TRUE(j->OnPointerDown(2, {300, 300}));
  j->OnDrag(2, {300, 400});
  dbtest::StepFrames(1);
  EXPECT_NEAR(svc->CurInput().z, 1.f, 1e-5f);

  // Without a joystick DoClose leaves the direction and DoOpen does nothing.
  auto* bare = NewService(false);
  bare->IsUseJoystick = false;
  Key(SDL_SCANCODE_D, true);
  dbtest::StepFrames(1);
  bare->DoClose();
  bare->DoOpen();
  // No frame ran since the key was read, so this is still the direction from before DoClose.
  EXPECT_EQ(bare->CurInput(), Vec3(1, 0, 0));
  Key(SDL_SCANCODE_D, false);
  dbtest::StepFrames(1);
}

TEST_F(InputServiceTest, TheServiceCreatedLastIsTheInstance) {
  auto* a = NewService(false);
  EXPECT_EQ(InputService::Instance(), a);
  auto* b = NewService(false);
  EXPECT_EQ(InputService::Instance(), b);
  World::DestroyImmediate(b->GetGameObject());
  // The instance is cleared and does not fall back to the first service, though that one still
  // exists.
  EXPECT_EQ(InputService::Instance(), nullptr);
}
