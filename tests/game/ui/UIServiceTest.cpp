/*
 * Builds a small set of windows from JSON and checks how the service switches between states that
 * show them. Each state lists windows by reference; switching hides the old ones, shows the new
 * ones and remembers the state just left. The windows count their show calls, which reveals
 * repeated setup that visibility alone would not. Refused switches are recognised by the logged
 * error and by unchanged state ids.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/ui/UIService.h"
#include "game/ui/UIWndBase.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

// A window that counts how often it was set up.
class CountingWnd : public game::UIWndBase {
 public:
  int Enables = 0;
  void OnShow() override { ++Enables; }
};
// Makes the type known by name, so that the JSON below can ask for a "CountingWnd" component.
DB_REGISTER_COMPONENT(CountingWnd);

// Describes one window with the canvas and scaler that the scaling test reads back.
Json Wnd(const char* name) {
  return Json{{"name", name},
              {"components", Json::array({Json{{"type", "RectTransform"}}, Json{{"type", "Canvas"}},
                                          Json{{"type", "CanvasScaler"}}, Json{{"type", "CountingWnd"}}})}};
}

class UIServiceTest : public dbtest::EngineTest {
 protected:
  // Home-like root: A in state 0, A+B in state 1 (A shared), C in state 2.
  game::UIService* Build() {
    // The references in ShowWndList use the names of the children declared at the end, so the two
    // have to match.
    Json root = {{"name", "UIRoot"},
                 {"components",
                  Json::array({Json{{"type", "UIService"},
                                    {"StateList", Json::array({
                                                      Json{{"StateId", 0}, {"ShowWndList", Json::array({Json{{"ref", "A"}}})}},
                                                      Json{{"StateId", 1},
                                                           {"ShowWndList", Json::array({Json{{"ref", "A"}}, Json{{"ref", "B"}}})}},
                                                      Json{{"StateId", 2}, {"ShowWndList", Json::array({Json{{"ref", "C"}}})}},
                                                  })}}})},
                 {"children", Json::array({Wnd("A"), Wnd("B"), Wnd("C")})}};
    // The prototype is kept in a member so that it outlives this call. A second Build replaces it.
    _proto = ObjectBuilder::BuildPrototype(root, "test");
    GameObject* go = World::Instantiate(_proto->Root());
    return go->GetComponent<game::UIService>();
  }
  CountingWnd* W(game::UIService* s, const char* n) { return s->GetWnd<CountingWnd>(n); }
  std::unique_ptr<PrototypeSet> _proto;
};

TEST_F(UIServiceTest, StatesSwitchAndBackDefaultRemembersOneStep) {
  game::UIService* s = Build();
  ASSERT_TRUE(s);
  EXPECT_EQ(game::UIService::Instance(), s);
  ASSERT_EQ(s->WndList.size(), 3u);
  // No state is active after loading, which is expressed as -1, and the windows start hidden.
  EXPECT_EQ(s->CurUIStateId, -1);
  for (const char* n : {"A", "B", "C"}) EXPECT_FALSE(W(s, n)->GetGameObject()->ActiveSelf()) << n;
  EXPECT_EQ(s->GetWnd("a"), nullptr);  // names are case-sensitive

  s->ShowState(0);
  s->ShowState(2);
  EXPECT_TRUE(W(s, "C")->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(W(s, "A")->GetGameObject()->ActiveSelf());
  s->BackDefault();
  EXPECT_EQ(s->CurUIStateId, 0);
  EXPECT_EQ(s->LastStateId, 2);
  EXPECT_TRUE(W(s, "A")->GetGameObject()->ActiveSelf());
  // Going back is itself a switch: it stores the state it leaves. A second call therefore returns
  // to 2 and does not go further into the past.
  s->BackDefault();
  EXPECT_EQ(s->CurUIStateId, 2);
  EXPECT_EQ(s->LastStateId, 0);
}

TEST_F(UIServiceTest, RefusedSwitchesLogAndChangeNothing) {
  game::UIService* s = Build();
  LogCapture log;
  s->BackDefault();  // before any switch: state -1 is not defined
  EXPECT_TRUE(log.ContainsError("未定义的UI状态"));
  s->ShowState(0);
  s->ShowState(2);
  // Clears the earlier message about an undefined state, so that the count of one below belongs to
  // ShowState(9) alone.
  log.Clear();
  s->ShowState(2);
  EXPECT_TRUE(log.ContainsError("UI状态正显示"));
  // A refused switch must not touch the remembered state. Had it become 2, going back would target
  // the state already shown.
  EXPECT_EQ(s->LastStateId, 0);
  s->ShowState(9);
  EXPECT_EQ(log.Count("未定义的UI状态"), 1);
  EXPECT_EQ(s->CurUIStateId, 2);
  EXPECT_TRUE(W(s, "C")->GetGameObject()->ActiveSelf());
  s->BackDefault();  // still goes back to the older state
  EXPECT_EQ(s->CurUIStateId, 0);
}

TEST_F(UIServiceTest, AWindowInTwoConsecutiveStatesIsSetUpAgain) {
  game::UIService* s = Build();
  s->ShowState(0);
  CountingWnd* a = W(s, "A");
  // Taken after the first show, so the test measures only what the second switch adds. Window A is
  // already visible then, yet OnShow runs once more.
  int before = a->Enables;
  s->ShowState(1);
  EXPECT_EQ(a->Enables, before + 1);
  EXPECT_TRUE(a->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(W(s, "B")->GetGameObject()->ActiveSelf());
}

TEST_F(UIServiceTest, WindowsMatchHeightOnlyWhenWiderThanNineBySixteen) {
  struct Case {
    int W, H;
    float Match;
  };
  // Nine by sixteen is 0.5625. 1080x1800 is 0.6 and 1536x2048 is 0.75, so both match height.
  // 1080x2400 is 0.45 and matches width, as does the exact ratio of 1080x1920.
  for (Case c : {Case{1080, 1920, 0}, Case{1080, 1800, 1}, Case{1080, 2400, 0}, Case{1536, 2048, 1}}) {
    // The screen size is set before the windows are built and shown, so they see this size from
    // the start.
    uitest::ScreenScope screen(c.W, c.H);
    game::UIService* s = Build();
    s->ShowState(2);
    auto* scaler = W(s, "C")->GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler->MatchWidthOrHeight, c.Match) << c.W << "x" << c.H;
    dbtest::ResetWorld();
  }
}

}  // namespace
