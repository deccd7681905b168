/*
 * Checks the two-layer health bar: the main fill jumps to the new value, while the follow fill
 * waits and then slides down after it. ChangeProgress starts the movement and StepTo advances the
 * frames, so the tests can look at the fills during the delay, in mid-slide and after the end.
 * Healing and a second blow are tried while a slide is running.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/actors/HpBarAgent.h"
#include "support/TestEnv.h"

namespace {

class HpBarAgentTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    auto* go = eng::GameObject::Create("Bar");
    Follow = eng::GameObject::Create("Follow", go->GetTransform())->AddComponent<eng::Image>();
    Main = eng::GameObject::Create("Main", go->GetTransform())->AddComponent<eng::Image>();
    Bar = go->AddComponent<game::HpBarAgent>();
    Bar->MainProgressImage = eng::Ref<eng::Image>(Main);
    Bar->FollowProgressImage = eng::Ref<eng::Image>(Follow);
    Bar->ResetProgress(1);
  }
  // Frames of 1/40 s until t seconds after the change.
  void StepTo(float seconds) {
    // Times count from the first change, so frames already taken are subtracted: StepTo(0.075f)
    // runs 3 frames and StepTo(0.2f) then 5 more. Adding 0.5 rounds to the nearest frame.
    int frames = static_cast<int>(seconds / dbtest::C_FrameTime + 0.5f) - _stepped;
    dbtest::StepFrames(frames);
    _stepped += frames;
  }
  game::HpBarAgent* Bar = nullptr;
  eng::Image* Main = nullptr;
  eng::Image* Follow = nullptr;
  int _stepped = 0;
};

TEST_F(HpBarAgentTest, ABlowMovesTheMainFillAtOnceAndTheFollowFillLater) {
  Bar->ChangeProgress(0.6f);
  EXPECT_FLOAT_EQ(Main->FillAmount, 0.6f);
  EXPECT_FLOAT_EQ(Follow->FillAmount, 1.f);
  EXPECT_FLOAT_EQ(Bar->Progress, 0.6f);
  StepTo(0.075f);  // still waiting out the delay
  EXPECT_FLOAT_EQ(Follow->FillAmount, 1.f);
  StepTo(0.2f);  // half-way through the slide
  // Half-way between 1 and 0.6 is 0.8; the tolerance covers about a frame of sliding.
  EXPECT_NEAR(Follow->FillAmount, 0.8f, 0.03f);
  StepTo(0.325f);
  EXPECT_FLOAT_EQ(Follow->FillAmount, 0.6f);
  EXPECT_FLOAT_EQ(Main->FillAmount, 0.6f);
}

TEST_F(HpBarAgentTest, HealingMovesBothFillsAtOnceAndStopsASlide) {
  Bar->ChangeProgress(0.4f);
  StepTo(0.15f);  // the follow fill is sliding down
  Bar->ChangeProgress(0.8f);
  EXPECT_FLOAT_EQ(Main->FillAmount, 0.8f);
  EXPECT_FLOAT_EQ(Follow->FillAmount, 0.8f);
  // Long after the old slide would have ended; one still running would have pulled the fill down
  // to 0.4.
  StepTo(0.5f);
  EXPECT_FLOAT_EQ(Follow->FillAmount, 0.8f);
}

TEST_F(HpBarAgentTest, ASecondBlowRestartsTheSlideFromWhereTheFollowFillIs) {
  Bar->ChangeProgress(0.6f);
  StepTo(0.2f);
  float mid = Follow->FillAmount;
  Bar->ChangeProgress(0.3f);
  // This is 0.075 s after the second blow at 0.2 s. Had the first slide gone on, the fill would
  // already be below mid.
  StepTo(0.275f);  // the new slide waits its own delay
  EXPECT_FLOAT_EQ(Follow->FillAmount, mid);
  StepTo(0.6f);
  EXPECT_FLOAT_EQ(Follow->FillAmount, 0.3f);
  EXPECT_FLOAT_EQ(Main->FillAmount, 0.3f);
}

}  // namespace
