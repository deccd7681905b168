/*
 * Builds a small screen and checks that ScreenTap finds a control by window and name, and that a
 * tap reaches it only when it is uncovered. The button and the pop-up sit on separate canvases,
 * and clicks are counted through the button's own event. A separate test checks the text of the
 * run report.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/autoplay/RunReport.h"
#include "game/autoplay/ScreenTap.h"
#include "game/ui/UIButton.h"
#include "support/TestEnv.h"

namespace {

using namespace game;

// A window with one button, and a pop-up that may cover it.
class ScreenTapTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::EventSystem::Reset();
    eng::GameObject* canvas = uitest::MakeCanvas();
    _wnd = uitest::MakeRect(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, "SomeWnd")->GetGameObject();
    _btn = uitest::MakeRect(_wnd, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {400, 140}, {0.5f, 0.5f}, "OkBtn")->GetGameObject();
    _btn->AddComponent<eng::Image>();
    // The subscription is a member so that it lasts as long as the test that counts the clicks.
    _sub = _btn->AddComponent<UIButton>()->OnClickEvent.Subscribe([this] { ++_clicks; });
    eng::GameObject* top = uitest::MakeCanvas();
    // Sorted above the window's canvas, so the full-screen pop-up image covers the button once it
    // is active.
    top->GetComponent<eng::Canvas>()->SortingOrder = 10;
    _popup = uitest::MakeRect(top, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, "Popup")->GetGameObject();
    _popup->AddComponent<eng::Image>();
    _popup->SetActive(false);
    dbtest::StepFrames(2);
  }

  uitest::ScreenScope _screen{1080, 1920};
  eng::GameObject* _wnd = nullptr;
  eng::GameObject* _btn = nullptr;
  eng::GameObject* _popup = nullptr;
  eng::Subscription _sub;
  int _clicks = 0;
};

TEST_F(ScreenTapTest, AShownControlIsFoundInItsWindowAndTappedOnlyWhenNothingCoversIt) {
  EXPECT_EQ(ScreenTap::Find("SomeWnd", "OkBtn"), _btn);
  EXPECT_EQ(ScreenTap::Find("", "OkBtn"), _btn);
  EXPECT_EQ(ScreenTap::Find("OtherWnd", "OkBtn"), nullptr);
  ASSERT_TRUE(ScreenTap::Tap(_btn));
  dbtest::StepFrames(1);
  EXPECT_EQ(_clicks, 1);

  _popup->SetActive(true);
  // A frame passes after each change of visibility, so the next call sees the new screen.
  dbtest::StepFrames(1);
  EXPECT_FALSE(ScreenTap::Tap(_btn));  // under the pop-up
  _popup->SetActive(false);
  _wnd->SetActive(false);
  dbtest::StepFrames(1);
  EXPECT_EQ(ScreenTap::Find("SomeWnd", "OkBtn"), nullptr);  // hidden
  // Still one: the refused tap must not have clicked the button either.
  EXPECT_EQ(_clicks, 1);
}

TEST(RunReportTest, TheRunLineHasItsMembersInOrder) {
  RunReport r{102, false, 3, 8, 17, 240, 183.25};
  // 183.25 is exactly half-way at one decimal and is rounded to the even digit, giving 183.2.
  EXPECT_EQ(r.Line(), R"({"run":{"chapter":102,"won":false,"level":3,"levels":8,"kills":17,"coins":240,"seconds":183.2}})");
}

}  // namespace
