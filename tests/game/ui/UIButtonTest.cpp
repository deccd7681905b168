/*
 * Drives a button and a pointer listener with injected pointer events and checks the clicks,
 * sounds, scale and event order that result. The fixture puts a real button on a canvas and
 * records its output in shared members: the click counter, the list of played sounds and the
 * screen point to press. Each test calls the maker first, injects events at that point and then
 * steps frames where animation or hold time matters. One stepped frame lasts 0.025 s, and the
 * expected times below are built on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/ui/UIAudioCfg.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICurveCfg.h"
#include "game/ui/UIEventListener.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
using game::UIButton;

class UIButtonTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    EventSystem::Reset();
    // The handler is static and captures this fixture, so TearDown has to clear it. Otherwise a
    // button used after this test would call into a destroyed object.
    UIButton::PlayAudioHandler = [this](const std::string& s) { Sounds.push_back(s); };
  }
  void TearDown() override {
    UIButton::PlayAudioHandler = nullptr;
    dbtest::EngineTest::TearDown();
  }
  // Builds a 300x120 button in the middle of a new canvas. Every button made this way adds to the
  // same Clicks counter, while At is overwritten by the latest one. The subscription goes into
  // Subs so that it outlives this call.
  UIButton* Make() {
    auto* canvas = uitest::MakeCanvas();
    auto* rt = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 120});
    rt->GetGameObject()->AddComponent<Image>();
    auto* b = rt->GetGameObject()->AddComponent<UIButton>();
    Subs.push_back(b->OnClickEvent.Subscribe([this] { ++Clicks; }));
    At = uitest::ScreenCenter(rt);
    return b;
  }
  // Looks at root objects only, so a config object parented under something else would not be
  // counted.
  int CountCfgObjects() {
    int n = 0;
    for (auto* go : World::RootObjects()) n += go->Name() == UIButton::C_CfgName ? 1 : 0;
    return n;
  }
  std::vector<std::string> Sounds;
  int Clicks = 0;
  std::vector<eng::Subscription> Subs;
  Vec2 At{0};
  uitest::ScreenScope _screen{1080, 1920};
};

TEST_F(UIButtonTest, ATapClicksOnlyIfItDidNotTravel) {
  Make();
  struct Case {
    float Distance;
    bool Clicks;
  };
  // The limit lies between 34 and 35 pixels: 34 still clicks, 35 does not. Three of the five taps
  // click, which gives the three sounds expected at the end.
  for (Case c : {Case{0, true}, Case{30, true}, Case{34, true}, Case{35, false}, Case{40, false}}) {
    int before = Clicks;
    EventSystem::InjectTap(0, At, At + Vec2(c.Distance, 0), 1);
    EXPECT_EQ(Clicks - before, c.Clicks ? 1 : 0) << c.Distance;
  }
  // The shared "Click" preset plays its sound name with each click.
  EXPECT_EQ(Sounds, (std::vector<std::string>(3, "click")));
}

TEST_F(UIButtonTest, SharedConfigIsLoadedOnceAndReused) {
  // Both caches are static and may still be filled by an earlier test. Emptying them forces the
  // first Make to load the config, and the second must then reuse it, so one config object is
  // found and not two.
  UIButton::S_CurveCfg.Reset();
  UIButton::S_AudioCfg.Reset();
  Make();
  Make();
  EXPECT_EQ(CountCfgObjects(), 1);
  ASSERT_TRUE(UIButton::S_CurveCfg);
  EXPECT_NE(UIButton::S_CurveCfg->GetCurve("normal"), nullptr);  // names ignore case
  std::string name;
  EXPECT_TRUE(UIButton::S_AudioCfg->GetAudio("CLICK", name));
  EXPECT_EQ(name, "click");
  EXPECT_FALSE(UIButton::S_AudioCfg->GetAudio("", name));
  EXPECT_EQ(name, "");
}

TEST_F(UIButtonTest, LogicallyDisabledButtonsIgnoreThePointerUnlessToldOtherwise) {
  UIButton* b = Make();
  auto* onGo = GameObject::Create("On", b->GetTransform());
  auto* offGo = GameObject::Create("Off", b->GetTransform());
  b->LogicEnableShowGo = Ref<GameObject>(onGo);
  b->LogicDisableShowGo = Ref<GameObject>(offGo);
  // The two objects are assigned before this call because the call itself switches them: the "On"
  // object goes inactive and the "Off" object active.
  b->SetIsLogicEnable(false);
  EXPECT_FALSE(onGo->ActiveSelf());
  EXPECT_TRUE(offGo->ActiveSelf());
  EventSystem::InjectPointerDown(0, At);
  dbtest::StepFrames(3);
  EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1));  // no squeeze
  EventSystem::InjectPointerUp(0, At);
  EXPECT_EQ(Clicks, 0);
  EXPECT_TRUE(Sounds.empty());
  // With this flag off, a click passes although the button is still logically disabled. The "Off"
  // object staying active afterwards shows that the tap did not enable it again.
  b->IsSyncLogicEnableClick = false;
  EventSystem::InjectTap(0, At, At);
  EXPECT_EQ(Clicks, 1);
  EXPECT_TRUE(offGo->ActiveSelf());
}

TEST_F(UIButtonTest, DisabledWhileHeldItSpringsBackButDoesNotClick) {
  UIButton* b = Make();
  b->PressCurveType = UIButton::BehaviorType::Custom;
  // Linear gives two keys, 1 at 0 s and 0.8 at 0.1 s. The third key brings the value back to 1 at
  // 0.2 s, so the curve has a squeeze half and a release half.
  b->PressCurve = KeyCurve::Linear(0, 1, 0.1f, 0.8f);
  b->PressCurve.Keys.push_back({0.2f, 1, 2, 2});
  EventSystem::InjectPointerDown(0, At);
  dbtest::StepFrames(2);
  // Stops the test if the button never shrank, since the final check for scale 1 would then prove
  // nothing.
  ASSERT_LT(b->GetTransform()->LocalScale().x, 0.95f);
  // Disabling does not end the press by itself here. The pointer release that follows starts the
  // backward play but raises no click.
  b->SetIsLogicEnable(false);
  EventSystem::InjectPointerUp(0, At);
  EXPECT_EQ(Clicks, 0);
  EXPECT_NE(b->GetState(), UIButton::State::Pressed);
  EXPECT_EQ(b->PressPlayType(), UIButton::PlayType::Negative);
  // 12 frames are 0.3 s, longer than the whole 0.2 s curve, so the release must have finished.
  dbtest::StepFrames(12);
  EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1));
}

TEST_F(UIButtonTest, PressCurveSqueezesAndReleasesWithoutAJump) {
  UIButton* b = Make();
  b->PressCurveType = UIButton::BehaviorType::Custom;
  // 1 -> 0.8 over the first half (0.1 s), back to 1 over the second.
  b->PressCurve = KeyCurve::Linear(0, 1, 0.1f, 0.8f);
  b->PressCurve.Keys.push_back({0.2f, 1, 2, 2});
  // The second half rises by 0.2 in 0.1 s, a slope of 2. Giving that tangent to both of its ends
  // makes it a straight line, mirroring the first half.
  b->PressCurve.Keys[1].OutTangent = 2;
  EventSystem::InjectPointerDown(0, At);
  dbtest::StepFrames(2);  // 0.05 s into the squeeze
  EXPECT_EQ(b->PressPlayType(), UIButton::PlayType::Positive);
  // At 0.05 s the curve stands at 1 - 0.2 * 0.5 = 0.9, the middle of the range checked next.
  float squeezed = b->GetTransform()->LocalScale().x;
  EXPECT_LT(squeezed, 0.95f);
  EXPECT_GT(squeezed, 0.85f);
  EventSystem::InjectPointerUp(0, At);
  EXPECT_EQ(b->PressPlayType(), UIButton::PlayType::Negative);
  // Grows back from the matching point of the second half.
  EXPECT_NEAR(b->PressCurve.Evaluate(b->PressPlayTime()), squeezed, 0.03f);
  // The value 0.9 occurs twice, at about 0.05 s and 0.15 s. Only a time past 0.1 s shows that play
  // moved to the release half.
  EXPECT_GT(b->PressPlayTime(), 0.1f);
  EXPECT_NEAR(b->GetTransform()->LocalScale().x, squeezed, 1e-6f);  // nothing moved yet
  dbtest::StepFrames(1);
  EXPECT_GT(b->GetTransform()->LocalScale().x, squeezed);
  EXPECT_LT(b->GetTransform()->LocalScale().x, 1);
  dbtest::StepFrames(10);
  EXPECT_EQ(b->PressPlayType(), UIButton::PlayType::Stop);
  EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1));
  // Two keys: no squeeze at all.
  b->PressCurve = KeyCurve::Linear(0, 1, 0.2f, 0.5f);
  EventSystem::InjectPointerDown(0, At);
  // Were this curve played, the scale would be about 0.75 after these 0.1 s. A release half needs
  // a third key.
  dbtest::StepFrames(4);
  EXPECT_EQ(b->GetTransform()->LocalScale(), Vec3(1));
  EventSystem::InjectPointerUp(0, At);
}

TEST_F(UIButtonTest, ListenerHoldsAfterAThirdOfASecondAndThenCannotClick) {
  auto* canvas = uitest::MakeCanvas();
  auto* rt = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
  rt->GetGameObject()->AddComponent<Image>();
  auto* l = rt->GetGameObject()->AddComponent<game::UIEventListener>();
  std::vector<std::string> log;
  int holds = 0;
  // The handlers write to log and holds by reference. The subscriptions are declared after both,
  // so they are destroyed before them.
  auto sub1 = l->OnDownEvent.Subscribe([&](PointerEventData&) { log.push_back("down"); });
  auto sub2 = l->OnHoldStartEvent.Subscribe([&](PointerEventData&) { log.push_back("holdstart"); });
  auto sub3 = l->OnHoldEvent.Subscribe([&](PointerEventData&) { ++holds; });
  auto sub4 = l->OnHoldEndEvent.Subscribe([&](PointerEventData&) { log.push_back("holdend"); });
  auto sub5 = l->OnUpEvent.Subscribe([&](PointerEventData&) { log.push_back("up"); });
  auto sub6 = l->OnClickEvent.Subscribe([&](PointerEventData&) { log.push_back("click"); });
  Vec2 c = uitest::ScreenCenter(rt);
  EventSystem::InjectPointerDown(0, c);
  dbtest::StepFrames(13);  // 0.325 s
  EXPECT_EQ(log, (std::vector<std::string>{"down"}));
  dbtest::StepFrames(1);   // 0.35 s
  EXPECT_EQ(log, (std::vector<std::string>{"down", "holdstart"}));
  // The hold event comes once per frame, starting with the frame after the hold start: five frames
  // give exactly five.
  dbtest::StepFrames(5);
  EXPECT_EQ(holds, 5);
  // Releasing after a hold reports the end of the hold before the release itself, and no click
  // follows.
  EventSystem::InjectPointerUp(0, c);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "holdstart", "holdend", "up"}));
  dbtest::StepFrames(1);
  EXPECT_FALSE(l->IsDown());
  // A quick tap clicks; one that travelled 50 units does not.
  log.clear();
  EventSystem::InjectTap(0, c, c, 1);
  EventSystem::InjectTap(0, c, c + Vec2(50, 0), 5);
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click", "down", "up"}));
}

}  // namespace
