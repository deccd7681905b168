// Animator timing, events, layers, triggers and controller swaps on a small
// rig built in code.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
// Drives an Animator frame by frame over a body with an arm and a head, and reads the result back
// from the transforms, the state info and the event callbacks. The fixture parses a controller
// from JSON text and attaches it. A test then plays states or sets parameters and weights, steps
// whole frames and compares. A Play with an explicit time shows that time on the next frame and
// advances from the frame after, so N frames later the clip has moved N - 1 steps. The last test
// needs no rig and feeds broken controllers to the parser.
constexpr float C_Dt = dbtest::C_FrameTime;

// A body with an arm; "attack" lifts the arm 1 unit over 1 s, "idle" bobs
// the body, layer 1 "Upper" scales the head.
const char* C_Set = R"({
  "Fade": 0,
  "Parameters": {"MoveSpeed": 0, "BeHitTrigger": "trigger", "Happy": false},
  "Layers": [{"Name": "Base", "Default": "idle"}, {"Name": "Upper", "Weight": 1, "Default": "rest"},
             {"Name": "Wobble", "Weight": 0.5, "Default": "wobble", "Additive": true}],
  "Clips": {
    "idle": {"Length": 2, "Loop": true, "Curves": [
      {"Path": "Body", "Property": "position", "Keys": [[0, 0, 0, 0], [1, 0, 0.2, 0], [2, 0, 0, 0]]}]},
    "attack": {"Length": 1, "Curves": [
      {"Path": "Body/Arm", "Property": "position", "Keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]},
    "move": {"Length": 0.5, "Loop": true, "Curves": [
      {"Path": "Body/Arm", "Property": "rotation", "Keys": [[0, 0, 0, 0], [0.5, 0, 0, 0]]}]},
    "big": {"Length": 1, "Loop": true, "Curves": [
      {"Path": "Body/Head", "Property": "scale", "Keys": [[0, 3, 3, 3], [1, 3, 3, 3]]}]},
    "hit": {"Length": 0.2, "Curves": [
      {"Path": "Body/Head", "Property": "scale", "Keys": [[0, 2, 2, 2], [0.2, 2, 2, 2]]}]},
    "wobble": {"Length": 1, "Loop": true, "Curves": [
      {"Path": "Body", "Property": "position", "Keys": [[0, 1, 0, 0], [1, 1, 0, 0]]}]}
  },
  "States": [
    {"Name": "idle", "Clip": "idle"},
    {"Name": "attack", "Clip": "attack", "Next": "idle", "Events": [{"Time": 0.5, "Name": "Hit"}]},
    {"Name": "move", "Clip": "move"},
    {"Name": "run", "Clip": "move"},
    {"Name": "rest", "Layer": 1},
    {"Name": "big", "Layer": 1, "Clip": "big"},
    {"Name": "behit", "Layer": 1, "Clip": "hit", "Next": "rest"},
    {"Name": "wobble", "Layer": 2, "Clip": "wobble"}
  ],
  "Transitions": [
    {"From": "Any", "To": "behit", "Layer": 1, "Trigger": "BeHitTrigger"},
    {"From": "idle", "To": "run", "Conditions": [{"Param": "MoveSpeed", "Op": "Greater", "Value": 0.5}]}
  ]
})";

// Same rig; has "attack" (a different lift) but no "move".
const char* C_Other = R"({
  "Parameters": {"MoveSpeed": 0},
  "Layers": [{"Name": "Base", "Default": "idle"}],
  "Clips": {
    "idle": {"Length": 1, "Loop": true, "Curves": [
      {"Path": "Body", "Property": "position", "Keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]},
    "attack": {"Length": 2, "Curves": [
      {"Path": "Body", "Property": "position", "Keys": [[0, 0, 0, 0], [2, 0, 0, 4]]}]}
  },
  "States": [{"Name": "idle", "Clip": "idle"}, {"Name": "attack", "Clip": "attack"}]
})";

// The text has to be valid JSON, since the parse result is dereferenced unchecked. A controller
// that is refused fails the test with its reason, but null is still returned and the caller
// carries on, because gtest's ASSERT macros cannot be used in a function that returns a value.
std::shared_ptr<AnimatorController> Parse(const char* text) {
  std::string err;
  auto c = AnimatorController::FromJson(*JsonParse(text), "test", &err);
  EXPECT_TRUE(c) << err;
  return c;
}

// Rebuilds the rig and the controller for each test, so no test sees another's state or pose. The
// pointers are plain references, and the fixture deletes none of them.
class AnimatorTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The names below the root spell the curve paths: "Body/Arm" starts at the child of the object
    // that carries the Animator, so "Model" is not part of it. Renaming a child here would detach
    // its curves.
    root = GameObject::Create("Model");
    body = GameObject::Create("Body", root->GetTransform())->GetTransform();
    // The rest positions differ from zero so that a curve added to the rest pose can be told from
    // one that replaces it.
    body->SetLocalPosition({0, 1, 0});
    arm = GameObject::Create("Arm", body)->GetTransform();
    arm->SetLocalPosition({0.5f, 0, 0});
    head = GameObject::Create("Head", body)->GetTransform();
    anim = root->AddComponent<Animator>();
    anim->SetController(Parse(C_Set));
    // The set gives layer 2 a weight of 0.5, and its clip holds an x offset of 1. Left on, it
    // would shift the body in every test, so it is turned off until a test asks for it.
    anim->SetLayerWeight(2, 0);
  }
  GameObject* root = nullptr;
  Transform *body = nullptr, *arm = nullptr, *head = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, PlayFromStartAdvancesByFrameTimeAndSpeed) {
  anim->Play("attack", 0, 0);
  dbtest::StepFrames(1);  // the frame it was played shows its start
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).NormalizedTime, 0);
  EXPECT_NEAR(arm->LocalPosition().y, 0, 1e-5);
  dbtest::StepFrames(10);
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).NormalizedTime, 10 * C_Dt, 1e-4);
  EXPECT_NEAR(arm->LocalPosition().y, 10 * C_Dt, 1e-4) << "offset added to the rest pose";
  EXPECT_NEAR(arm->LocalPosition().x, 0.5f, 1e-5);
  anim->Speed = 2;
  dbtest::StepFrames(4);
  // 10 frames at speed 1 plus 4 at speed 2 make 18 steps of 0.025, or 0.45 of the 1 s clip.
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).NormalizedTime, 18 * C_Dt, 1e-4);
  // Playing again with a time restarts there.
  anim->Play("attack", 0, 0.25f);
  // Speed is still 2 here, yet the time is exactly 0.25, because the first frame after Play shows
  // the start without advancing.
  dbtest::StepFrames(1);
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).NormalizedTime, 0.25f, 1e-5);
  EXPECT_NEAR(arm->LocalPosition().y, 0.25f, 1e-4);
}

TEST_F(AnimatorTest, PlainPlayKeepsARunningStateAndSwitchesOtherwise) {
  anim->Play("move");
  dbtest::StepFrames(5);
  // The clip lasts 0.5 s, so a frame adds 0.05. Six frames stay far below 1, and the later
  // comparison cannot be upset by the loop wrapping.
  float t = anim->GetCurrentStateInfo(0).NormalizedTime;
  anim->Play("move");
  dbtest::StepFrames(1);
  EXPECT_GT(anim->GetCurrentStateInfo(0).NormalizedTime, t) << "not restarted";
  anim->Play("idle");
  // Checked without stepping a frame: Play switches the state at once.
  EXPECT_TRUE(anim->IsInState("idle"));
  LogCapture log;
  anim->Play("nosuch");
  // The repeated call must not log again. A missing state is reported once per name and leaves the
  // running state alone.
  anim->Play("nosuch");
  EXPECT_EQ(log.Count("animation state missing: nosuch"), 1);
  EXPECT_TRUE(anim->IsInState("idle"));
}

TEST_F(AnimatorTest, EventsAndEndOfAClipWithItsNextState) {
  std::vector<std::string> seen;
  // The returned subscriptions must be kept in variables, since a handler is dropped when its
  // subscription is destroyed.
  auto sub1 = anim->AnimationEvent.Subscribe([&](const std::string& s, const std::string& e) { seen.push_back(s + ":" + e); });
  auto sub2 = anim->StateEndEvent.Subscribe([&](int layer, const std::string& s) { seen.push_back("end" + std::to_string(layer) + ":" + s); });
  anim->Play("attack", 0, 0);
  dbtest::StepFrames(20);  // 19 advances = 0.475
  EXPECT_TRUE(seen.empty());
  dbtest::StepFrames(1);  // 0.5
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "attack:Hit");
  // 41 steps of 0.025 give 1.025, just past the end of the clip, so the end event and the move to
  // "idle" both fall in this span.
  dbtest::StepFrames(21);  // past 1.0: ends once and goes to idle
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "end0:attack");
  EXPECT_TRUE(anim->IsInState("idle"));
  // Another second of "idle" must add nothing; a repeated hit or end event would lengthen the
  // list.
  dbtest::StepFrames(40);
  EXPECT_EQ(seen.size(), 2u);
  // The attack pose is gone: idle does not move the arm.
  EXPECT_NEAR(arm->LocalPosition().y, 0, 1e-5);
}

TEST_F(AnimatorTest, LayerWeightsBlendOverrideAndAdditiveLayers) {
  anim->Play("big", 1, 0);
  dbtest::StepFrames(1);
  EXPECT_NEAR(head->LocalScale().x, 3, 1e-5);
  anim->SetLayerWeight(1, 0.5f);
  dbtest::StepFrames(1);
  EXPECT_NEAR(head->LocalScale().x, 2, 1e-5) << "halfway between rest 1 and 3";
  anim->SetLayerWeight(1, 0);
  // At weight 0 the head returns to its rest scale although "big" is still the layer's state.
  dbtest::StepFrames(1);
  EXPECT_NEAR(head->LocalScale().x, 1, 1e-5);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0);
  // Additive layer adds its offset times its weight on top of layer 0.
  anim->SetLayerWeight(2, 0.5f);
  dbtest::StepFrames(1);
  EXPECT_NEAR(body->LocalPosition().x, 0.5f, 1e-5);
  // The idle bob adds 0 to 0.2 to the rest height of 1. The additive layer has a y offset of 0 and
  // must leave that height alone.
  EXPECT_GE(body->LocalPosition().y, 1.f);
  // Layer 0 ignores weights.
  anim->SetLayerWeight(0, 0);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(0), 1);
}

TEST_F(AnimatorTest, TriggersFireOnceAndFloatsDriveConditions) {
  anim->SetTrigger("BeHitTrigger");
  dbtest::StepFrames(1);
  // The transition from "Any" belongs to layer 1, so it leaves layer 0 in "idle", as checked
  // further down.
  EXPECT_TRUE(anim->IsInState("behit", 1));
  dbtest::StepFrames(1);
  EXPECT_NEAR(head->LocalScale().x, 2, 1e-5);
  // The clip takes 8 frames. A trigger that stayed set would enter "behit" again from "rest" and
  // keep the head at scale 2.
  dbtest::StepFrames(10);  // 0.2 s clip ends, back to rest; trigger was consumed
  EXPECT_TRUE(anim->IsInState("rest", 1));
  EXPECT_NEAR(head->LocalScale().x, 1, 1e-5);
  EXPECT_TRUE(anim->IsInState("idle", 0));
  // The condition is Greater than 0.5, so 0.3 must not start "run" and 0.9 must.
  anim->SetFloat("MoveSpeed", 0.3f);
  dbtest::StepFrames(1);
  EXPECT_TRUE(anim->IsInState("idle", 0));
  anim->SetFloat("MoveSpeed", 0.9f);
  dbtest::StepFrames(1);
  EXPECT_TRUE(anim->IsInState("run", 0));
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), 0.9f);
  anim->SetFloat("Unknown", 1);  // ignored
  // A name the controller does not declare reads as 0, even after it was set.
  EXPECT_FLOAT_EQ(anim->GetFloat("Unknown"), 0);
}

TEST_F(AnimatorTest, ControllerSwapKeepsTheCurrentStateNameAndTime) {
  anim->SetFloat("MoveSpeed", 0.2f);
  anim->Play("attack", 0, 0);
  dbtest::StepFrames(11);  // 0.25 s into a 1 s attack
  anim->SetController(Parse(C_Other));
  EXPECT_TRUE(anim->IsInState("attack"));
  // The normalized time is what carries over, not the seconds: 0.25 of the old 1 s clip becomes
  // 0.5 s into the new 2 s clip.
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).NormalizedTime, 0.25f, 1e-4);
  EXPECT_FLOAT_EQ(anim->GetFloat("MoveSpeed"), 0.2f) << "parameters carry over by name";
  dbtest::StepFrames(1);
  // The new "attack" has no curve for the arm, so the arm must be put back to its rest pose
  // instead of keeping the last lift.
  EXPECT_NEAR(arm->LocalPosition().y, 0, 1e-5) << "the old set's arm lift is undone";
  // The clip goes on from 0.5 s without a held first frame: 0.525 s of 2 s along a move to z = 4
  // gives 1.05.
  EXPECT_NEAR(body->LocalPosition().z, 4 * (0.25f * 2 + C_Dt) / 2, 1e-3);
  // A state the new set lacks falls back to its default.
  anim->SetController(Parse(C_Set));
  anim->Play("move");
  dbtest::StepFrames(1);
  anim->SetController(Parse(C_Other));
  EXPECT_TRUE(anim->IsInState("idle"));
}

TEST_F(AnimatorTest, ScaledTimeFreezesAtZeroUnscaledGoesOn) {
  anim->Play("attack", 0, 0);
  dbtest::StepFrames(3);
  Time::SetTimeScale(0);
  float t = anim->GetCurrentStateInfo(0).NormalizedTime;
  // With a time scale of 0 the frames still run, but each one advances the clip by nothing.
  dbtest::StepFrames(5);
  EXPECT_FLOAT_EQ(anim->GetCurrentStateInfo(0).NormalizedTime, t);
  anim->UnscaledTime = true;
  dbtest::StepFrames(5);
  // The time scale is still 0, so these five steps of 0.025 can come only from unscaled time.
  EXPECT_NEAR(anim->GetCurrentStateInfo(0).NormalizedTime, t + 5 * C_Dt, 1e-4);
}

TEST(AnimatorControllerTest, MalformedControllersAreRejectedWithAReason) {
  struct Case {
    const char* Json;
    const char* Reason;
  } cases[] = {
      {R"({"States": [{"Name": "a", "Clip": "missing"}]})", "missing clip"},
      {R"({"States": [{"Name": "a"}], "Transitions": [{"To": "b"}]})", "missing state b"},
      {R"({"Clips": {"c": {"Curves": [{"Path": "x", "Property": "colour", "Keys": [[0,0,0,0]]}]}}})", "unknown property"},
      {R"({"Clips": {"c": {"Curves": [{"Path": "x", "Keys": [[1,0,0,0],[0,0,0,0]]}]}}})", "time order"},
      {R"({"Clips": {"c": {"Curves": [{"Path": "x", "Keys": [[0,0,0]]}]}}})", "[time, x, y, z]"},
      {R"({"States": [{"Name": "a", "Layer": 3}]})", "missing layer"},
      {R"({"Include": "Nowhere/AC"})", "missing"},
      {R"([1, 2])", "expected an object"},
  };
  for (auto& c : cases) {
    // Declared inside the loop so that a reason left by an earlier case cannot satisfy a later
    // one.
    std::string err;
    EXPECT_FALSE(AnimatorController::FromJson(*JsonParse(c.Json), "bad", &err)) << c.Json;
    EXPECT_NE(err.find(c.Reason), std::string::npos) << err;
  }
  LogCapture log;
  EXPECT_FALSE(AnimatorController::Load("Weapons/NoSuchSet"));
  auto* go = GameObject::Create("M");
  auto* a = go->AddComponent<Animator>();
  EXPECT_FALSE(a->SetController("Weapons/NoSuchSet"));
  EXPECT_TRUE(log.ContainsError("animation controller missing: Weapons/NoSuchSet"));
  a->Play("idle");  // no controller: logged, nothing else
  // The object was made without the fixture, so the test removes it itself.
  World::DestroyImmediate(go);
}

}  // namespace
