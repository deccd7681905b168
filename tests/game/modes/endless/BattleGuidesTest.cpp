#include <gtest/gtest.h>

#include "EndlessFixture.h"
#include "engine/core/GameObject.h"
#include "game/modes/endless/BattleGuides.h"
#include "game/persistence/DataMgr.h"

using endlesstest::EndlessTest;
using endlesstest::RecordingBattleWnd;
using game::BattleGuides;

// The hand guide is the first battle's wave 1 alone and hides after walked
// wave time; the bubble waits for the first step, then its seconds, on the
// first battle's waves 1-3 only.
TEST_F(EndlessTest, GuidesBelongToTheFirstBattlesFirstWaves) {
  struct Case {
    int Battled, Level;
    bool Hand, Hint;
  } cases[] = {{0, 1, true, true}, {0, 3, false, true}, {0, 4, false, false}, {1, 1, false, false}};
  RecordingBattleWnd& wnd = *eng::GameObject::Create("Hud")->AddComponent<RecordingBattleWnd>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "battled " << c.Battled << " wave " << c.Level);
    game::DataMgr::Instance()->SetBattledCnt(c.Battled);
    BattleGuides g;
    wnd.GuideShown = false;
    g.Start(c.Level, true, &wnd);
    EXPECT_EQ(g.IsHandGuideShown(), c.Hand);
    EXPECT_EQ(wnd.GuideShown, c.Hand);
    EXPECT_EQ(g.IsAtkHintPending(), c.Hint);
    // Standing still counts nothing.
    for (int i = 0; i < 400; ++i) g.Update(0.025f, false, &wnd, nullptr);
    EXPECT_EQ(g.IsHandGuideShown(), c.Hand);
    EXPECT_EQ(g.IsAtkHintPending(), c.Hint);
    // One step starts both clocks; the bubble goes after 3 s, the hand after 5 s.
    g.Update(0.025f, true, &wnd, nullptr);
    for (int i = 0; i < 4 * 40; ++i) g.Update(0.025f, false, &wnd, nullptr);
    EXPECT_FALSE(g.IsAtkHintPending());
    EXPECT_EQ(g.IsHandGuideShown(), c.Hand);
    for (int i = 0; i < 2 * 40; ++i) g.Update(0.025f, false, &wnd, nullptr);
    EXPECT_FALSE(g.IsHandGuideShown());
    EXPECT_FALSE(wnd.GuideShown);
    // A wave after the buff card brings the bubble back but leaves the hand.
    g.Start(c.Level, false, &wnd);
    EXPECT_EQ(g.IsAtkHintPending(), c.Hint);
    EXPECT_FALSE(g.IsHandGuideShown());
  }
}
