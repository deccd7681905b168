#include "ChapterFixture.h"
#include "game/modes/chapter/AtkGuide.h"
#include "game/modes/chapter/MoveGuide.h"

namespace chaptest {
namespace {

using game::MasterStateType;

class GuideTest : public ChapterTest {
 protected:
  game::MasterAgent* Agent = nullptr;

  void SetUp() override {
    ChapterTest::SetUp();
    Logic->SetPveId(901);
    Run(Logic->LoadMasterSession());
    Agent = dynamic_cast<game::MasterAgent*>(Logic->Master()->MasterAgent.Get());
    ASSERT_NE(Agent, nullptr);
    // The state machine holds whatever state the test switches to: it does
    // not run, and no released stick reaches it.
    Agent->SetEnabled(false);
    Logic->SetEnabled(false);
    Logic->OnCompleteIntro();
  }
  // Adding 0.5 before the truncating cast rounds to the nearest frame, so a quotient just under a
  // whole number does not lose one.
  void Seconds(float s) { dbtest::StepFrames(static_cast<int>(s / dbtest::C_FrameTime + 0.5f)); }
};

TEST_F(GuideTest, MoveHintShowsWhileStandingUntilTenSecondsInView) {
  game::PveLogic::MoveGuide* guide = Logic->GetMoveGuide();
  ASSERT_NE(guide, nullptr);
  Agent->SwitchState(MasterStateType::Idle);
  EXPECT_TRUE(Wnd->GuideShown);
  Seconds(4);
  Agent->SwitchState(MasterStateType::Move);
  EXPECT_FALSE(Wnd->GuideShown);
  EXPECT_FALSE(guide->HasCompleted());
  Agent->SwitchState(MasterStateType::Laugh);
  EXPECT_TRUE(Wnd->GuideShown);
  Seconds(7);
  Agent->SwitchState(MasterStateType::Attack);
  EXPECT_TRUE(guide->HasCompleted());
  // 4 s in Idle plus 7 s in Laugh make 11 s in view: the total survives the switch to Move in
  // between.
  EXPECT_NEAR(guide->ShowDuration(), 11.f, 0.1f);
  const int shows = Wnd->GuideShows;
  Agent->SwitchState(MasterStateType::Idle);
  EXPECT_EQ(Wnd->GuideShows, shows);
  EXPECT_FALSE(Wnd->GuideShown);
}

TEST_F(GuideTest, AttackBubbleComesAfterTwoSecondsOfMovingNextToADuckNotTheBoss) {
  game::PveLogic::AtkGuide* guide = Logic->GetAtkGuide();
  ASSERT_NE(guide, nullptr);
  // Moving with nobody in reach, or only the boss (nearest): no bubble.
  Logic->Master()->CurAttackDis = 1.2f;
  Agent->SwitchState(MasterStateType::Move);
  Seconds(10);
  EXPECT_EQ(guide->ShownCnt(), 0);
  game::ActorRoot* boss = MakeFighter("BossNear", {0.4f, 0, 0});
  boss->AType = game::ActorType::Boss;
  Seconds(10);
  EXPECT_EQ(guide->ShownCnt(), 0);

  // A duck comes into reach (the boss still nearer): the half-second checks find it.
  game::ActorRoot* duck = MakeFighter("Duck", {0.6f, 0, 0});
  duck->AType = game::ActorType::NPC;
  Seconds(0.6f);
  EXPECT_EQ(guide->ShownCnt(), 1);
  // After the bubble's 3 s, a short stop starts the build-up again.
  Seconds(3);
  Agent->SwitchState(MasterStateType::Idle);
  Seconds(0.2f);
  Agent->SwitchState(MasterStateType::Move);
  Seconds(1.5f);
  EXPECT_EQ(guide->ShownCnt(), 1);
  Seconds(0.7f);
  EXPECT_EQ(guide->ShownCnt(), 2);
}

TEST_F(GuideTest, FiveAttacksCompleteTheAttackGuide) {
  game::PveLogic::AtkGuide* guide = Logic->GetAtkGuide();
  game::ActorRoot* duck = MakeFighter("Duck", {0.6f, 0, 0});
  duck->AType = game::ActorType::NPC;
  Logic->Master()->CurAttackDis = 1.2f;
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(guide->HasCompleted()) << i;
    // From the second round on this switches from Attack to Attack, so re-entering the same state
    // has to count as well.
    Agent->SwitchState(MasterStateType::Attack);
  }
  EXPECT_TRUE(guide->HasCompleted());
  Agent->SwitchState(MasterStateType::Move);
  // Well past the two-second build-up beside a duck, so a count of 0 shows that the completed
  // guide stays quiet.
  Seconds(6);
  EXPECT_EQ(guide->ShownCnt(), 0);
}

}  // namespace
}  // namespace chaptest
