/*
 * Runs the duck's state agent through birth, idling, chase, wind-up, swing, hit and death, and
 * checks both the order of states and how long each lasts. ChangeState puts the duck straight into
 * the state under test, and stepping frames lets it move on by itself. Timers drawn at random are
 * read from the state object after it is entered and then compared with the time that really
 * passes. Most tests need a player in the world, since the duck chases and strikes him.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviour/DuckStates.h"
#include "game/behaviour/StateActions.h"
#include "game/behaviour/BehaviourFixture.h"

namespace {

using game::AIStateType;

class NpcAgentTest : public behtest::BehaviourTest {};

TEST_F(NpcAgentTest, BornStandsTwoSecondsThenIdlesThenChases) {
  MakePlayer({0, 0, 0});
  game::ActorRoot* duck = MakeDuck({0, 0, 6});
  dbtest::StepFrames(1);
  auto* agent = NpcOf(duck);
  duck->Born("");
  const eng::Vec3 start = duck->Position();
  StepSeconds(1.95f);
  EXPECT_EQ(agent->CurRunningStateType(), AIStateType::Born);
  EXPECT_LT(glm::length(duck->Position() - start), 0.01f);
  StepSeconds(0.1f);
  ASSERT_EQ(agent->CurRunningStateType(), AIStateType::Idle);
  // The duration is drawn anew for an idle spell, so it is read while that spell is running and
  // used below as the expected length.
  const float idle = static_cast<game::AIStateIdle*>(agent->GetState(AIStateType::Idle))->_idleDuration;
  EXPECT_GE(idle, 0.5f);
  EXPECT_LT(idle, 2.f);
  const double idleFrom = eng::Time::TimeSinceStart();
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurRunningStateType() == AIStateType::Chase; }, 100));
  EXPECT_NEAR(eng::Time::TimeSinceStart() - idleFrom, idle, 2 * dbtest::C_FrameTime);
  StepSeconds(0.5f);
  EXPECT_LT(duck->Position().z, 6 - 0.5f);  // walking to the player
}

TEST_F(NpcAgentTest, WindUpLengthDependsOnTheWeapon) {
  struct Case {
    int Weapon;
    float Min, Max;
  };
  for (const Case c : {Case{701, 1.f, 2.f}, Case{101, 0.5f, 0.8f}, Case{401, 0.5f, 0.8f}}) {
    SCOPED_TRACE(c.Weapon);
    dbtest::ResetWorld();
    SetUp();
    MakePlayer({0, 0, 0});
    game::ActorRoot* duck = MakeDuck({0, 0, 0.7f}, c.Weapon);
    dbtest::StepFrames(1);
    auto* agent = NpcOf(duck);
    auto* pre = static_cast<game::AIStatePreAttack*>(agent->GetState(AIStateType::PreAttack));
    // Both start outside the possible delays, so the first draw replaces them.
    float lo = 99, hi = -1;
    for (int i = 0; i < 40; ++i) {
      // Entering PreAttack draws the delay, so each pass leaves through Idle to enter it afresh.
      // No frame is stepped, so the wind-up cannot run out into a swing during the sampling.
      agent->ChangeState(AIStateType::PreAttack);
      lo = std::min(lo, pre->_delayTime);
      hi = std::max(hi, pre->_delayTime);
      agent->ChangeState(AIStateType::Idle);
    }
    EXPECT_GE(lo, c.Min);
    EXPECT_LT(hi, c.Max);
    // Forty draws should spread over more than half the range: more than 0.5 s for weapon 701 and
    // more than 0.15 s for the other two. A fixed delay would give a spread of 0.
    EXPECT_GT(hi - lo, (c.Max - c.Min) * 0.5f);  // drawn, not fixed
    agent->ChangeState(AIStateType::PreAttack);
    const double from = eng::Time::TimeSinceStart();
    const float delay = pre->_delayTime;
    ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurRunningStateType() == AIStateType::Attack; }, 100));
    EXPECT_NEAR(eng::Time::TimeSinceStart() - from, delay, 2 * dbtest::C_FrameTime);
  }
}

TEST_F(NpcAgentTest, ChaseEndsWithinReachOnTheGroundWhateverTheHeight) {
  game::ActorRoot* player = MakePlayer({0, 2.5f, 0});
  // Without gravity and as a kinematic body the player stays at height 2.5 instead of falling to
  // the duck's level.
  player->RootRb->UseGravity = false;
  player->RootRb->IsKinematic = true;
  game::ActorRoot* duck = MakeDuck({0, 0, 4});
  dbtest::StepFrames(1);
  auto* agent = NpcOf(duck);
  agent->ChangeState(AIStateType::Chase);
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurRunningStateType() == AIStateType::PreAttack; }, 200));
  // Reach is measured along the ground. With the height counted in, the distance could not drop
  // below about 2.5 however close the duck walked.
  const float d = game::StateActions::GroundDistance(duck->Position(), player->Position());
  EXPECT_LT(d, duck->CurAttackDis);
  EXPECT_GT(d, duck->CurAttackDis - 0.1f);  // stopped as soon as it came within reach
}

TEST_F(NpcAgentTest, PlayerDyingDuringTheWindUpSendsTheDuckBackToIdle) {
  game::ActorRoot* player = MakePlayer({0, 0, 0});
  game::ActorRoot* duck = MakeDuck({0, 0, 0.7f});
  dbtest::StepFrames(1);
  auto* agent = NpcOf(duck);
  agent->ChangeState(AIStateType::PreAttack);
  dbtest::StepFrames(4);
  player->ForceDie();
  // One frame is enough: the wind-up looks at the player while it runs and does not wait for its
  // delay to end.
  dbtest::StepFrames(1);
  EXPECT_EQ(agent->CurRunningStateType(), AIStateType::Idle);
  EXPECT_FALSE(duck->SkillCtr->IsRunning());
}

TEST_F(NpcAgentTest, PausedMidSwingStillLandsThenGoesIdleOnResume) {
  game::ActorRoot* player = MakePlayer({0, 0, 0});
  game::ActorRoot* duck = MakeDuck({0, 0, 0.7f});
  // The duck stands at z = 0.7 and the player at the origin, so it has to face -z for the swing to
  // reach him.
  duck->GetTransform()->SetRotation(eng::math::LookRotation({0, 0, -1}));
  duck->CurAtk = 40;
  dbtest::StepFrames(1);
  auto* agent = NpcOf(duck);
  agent->ChangeState(AIStateType::Attack);
  // The swing has to be under way before the pause, since the pause holds back state changes but
  // not a running swing.
  dbtest::StepFrames(1);
  agent->OnPause();
  StepSeconds(0.7f);  // past the hit instant (0.2 s) and the end (0.48 s)
  EXPECT_EQ(player->CurHp, 1000 - 40);
  // The swing is over by now, yet the paused agent stays in Attack; the move to Idle comes with
  // the first frame after OnGoOn.
  EXPECT_EQ(agent->CurRunningStateType(), AIStateType::Attack);
  agent->OnGoOn();
  dbtest::StepFrames(1);
  EXPECT_EQ(agent->CurRunningStateType(), AIStateType::Idle);
}

TEST_F(NpcAgentTest, WithoutAPlayerTheSwingNeverStarts) {
  game::ActorRoot* duck = MakeDuck({0, 0, 0});
  dbtest::StepFrames(1);
  auto* agent = NpcOf(duck);
  agent->ChangeState(AIStateType::Attack);
  // About twice the length of a swing, so one that started late would show as well. With nobody to
  // strike, the duck waits in Attack.
  StepSeconds(1);
  EXPECT_FALSE(duck->SkillCtr->IsRunning());
  EXPECT_EQ(agent->CurRunningStateType(), AIStateType::Attack);
}

// A duck whose weapon has no skill row ends its swing at once instead of
// standing in Attack for good.
TEST_F(NpcAgentTest, WithoutASkillTheSwingEndsAndTheDuckGoesOn) {
  eng::LogCapture log;
  MakePlayer({0, 0, 0});
  game::ActorRoot* duck = MakeDuck({0, 0, 0.7f});
  duck->SkillCtr->AttackSkillInfo.reset();
  dbtest::StepFrames(1);
  auto* agent = NpcOf(duck);
  agent->ChangeState(AIStateType::Attack);
  dbtest::StepFrames(2);
  EXPECT_EQ(agent->CurRunningStateType(), AIStateType::Idle);
}

TEST_F(NpcAgentTest, SecondHitInBeHitHurtsButDoesNotPush) {
  game::ActorRoot* player = MakePlayer({0, 0, -3});
  game::ActorRoot* duck = MakeDuck({0, 0, 0});
  dbtest::StepFrames(1);
  auto* agent = NpcOf(duck);
  agent->ChangeState(AIStateType::Idle);
  ASSERT_TRUE(Hit(duck, player->Position(), 10));
  ASSERT_EQ(agent->CurRunningStateType(), AIStateType::BeHit);
  const eng::Vec3 v = duck->RootRb->Velocity();
  // The hit comes from z = -3, so the push is toward +z, and it is there before any frame is
  // stepped.
  ASSERT_GT(v.z, 1.f);
  // From the side at x = 3, so a second push would change x and show up in the exact comparison
  // below. The damage still counts: 10 + 15 = 25.
  EXPECT_TRUE(Hit(duck, {3, 0, 0}, 15));
  EXPECT_EQ(duck->RootRb->Velocity(), v);
  EXPECT_EQ(duck->CurHp, 1000 - 25);
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurRunningStateType() != AIStateType::BeHit; }, 90));
  EXPECT_EQ(agent->CurRunningStateType(), AIStateType::Idle);
}

TEST_F(NpcAgentTest, DeathTellsWillDieOnceAndDieAfterTwoSeconds) {
  MakePlayer({0, 0, -5});
  game::ActorRoot* duck = MakeDuck({0, 0, 0});
  dbtest::StepFrames(1);
  duck->Born("");
  int willDie = 0, died = 0;
  duck->WillDieHandler = [&](game::ActorRoot*) { ++willDie; };
  duck->DieHandler = [&](game::ActorRoot*) { ++died; };
  behtest::LogCapture log;
  // 2000 is more than the 1000 hit points, so this one hit kills; Dying is entered and
  // WillDieHandler called before Hit returns.
  ASSERT_TRUE(Hit(duck, {0, 0, -1}, 2000));
  EXPECT_EQ(NpcOf(duck)->CurRunningStateType(), AIStateType::Dying);
  EXPECT_EQ(willDie, 1);
  duck->ForceDie();  // e.g. a dying duck that drops into the water
  // The second death asks for Dying while it is already running. The agent logs that and does not
  // enter it again, unlike the player's agent, which re-enters the same state.
  EXPECT_EQ(log.Count(game::NpcAgent::C_RepeatSwitchLog), 1);
  StepSeconds(1.95f);
  EXPECT_EQ(died, 0);
  StepSeconds(0.1f);
  EXPECT_GE(died, 1);
  EXPECT_EQ(willDie, 1);
  // The handler is empty after its call, so code that wants to hear of another death has to set it
  // again.
  EXPECT_FALSE(duck->WillDieHandler);
}

TEST_F(NpcAgentTest, UnregisteredStateIsLoggedAndIgnored) {
  game::ActorRoot* duck = MakeDuck({0, 0, 0});
  dbtest::StepFrames(1);
  auto* agent = NpcOf(duck);
  agent->ChangeState(AIStateType::Idle);
  behtest::LogCapture log;
  // Both None and a number outside the enum are refused with a log line, and the duck keeps
  // running Idle.
  agent->ChangeState(AIStateType::None);
  agent->ChangeState(static_cast<AIStateType>(42));
  EXPECT_EQ(log.Count(game::NpcAgent::C_NotRegisteredLog), 2);
  EXPECT_EQ(agent->CurRunningStateType(), AIStateType::Idle);
  // With two arguments Comparer tests for equality, with one it returns the number. This fixes
  // Chase at 3 and Pause at 8, so reordering the enum breaks the test.
  EXPECT_TRUE(game::AIStateTypeComparer::Comparer(AIStateType::Chase, static_cast<AIStateType>(3)));
  EXPECT_EQ(game::AIStateTypeComparer::Comparer(AIStateType::Pause), 8u);
}

}  // namespace
