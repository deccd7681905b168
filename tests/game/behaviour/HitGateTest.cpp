/*
 * Strikes the player, a duck or the boss at a set moment of the fight and compares what TakeHit
 * reports with health, velocity and agent states. Each case builds a fresh scene, settles the
 * agents, marks the moment and strikes without stepping a frame, so a change comes from the blow.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/behaviour/BehaviourFixture.h"

namespace {

class HitGateTest : public behtest::BehaviourTest {};

// Between waves, while paused, or once the fight is decided, blows do
// nothing at all: no damage, no push, no state change.
TEST_F(HitGateTest, BlowsAreIgnoredWhileNoLevelRunsOrTheFightIsDecided) {
  enum class Who { Player, Duck, Boss };
  enum class When { Running, NotRunning, PlayerDying, BossDying };
  struct Case {
    Who Target;
    When Moment;
    bool Lands;
  };
  // The two Running rows are the control: without them a gate that refused everything would pass.
  const Case cases[] = {
      {Who::Player, When::Running, true},     {Who::Player, When::NotRunning, false},
      {Who::Player, When::BossDying, false},  {Who::Duck, When::Running, true},
      {Who::Duck, When::NotRunning, false},   {Who::Duck, When::PlayerDying, false},
      {Who::Boss, When::NotRunning, false},   {Who::Boss, When::PlayerDying, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Target) << "/" << static_cast<int>(c.Moment));
    dbtest::ResetWorld();
    SetUp();
    game::ActorRoot* player = MakePlayer({0, 0, 0});
    game::ActorRoot* duck = MakeDuck({3, 0, 0});
    game::ActorRoot* boss = MakeBoss({-4, 0, 6});
    dbtest::StepFrames(1);
    // Puts both in a known state, so the comparison below starts from idle.
    MasterOf(player)->SwitchState(game::MasterStateType::Idle);
    NpcOf(duck)->ChangeState(game::AIStateType::Idle);
    game::ActorRoot* target = c.Target == Who::Player ? player : c.Target == Who::Duck ? duck : boss;
    if (c.Moment == When::NotRunning) Mode->Running = false;
    // Marked only: the dying states would run their own timers.
    if (c.Moment == When::PlayerDying) player->IsDying = true;
    if (c.Moment == When::BossDying) boss->IsDying = true;
    const int hp = target->CurHp;
    // Read after the moment is marked and just before the blow.
    const int masterState = static_cast<int>(MasterOf(player)->CurStateType());
    const int duckState = static_cast<int>(NpcOf(duck)->CurRunningStateType());
    const bool landed = Hit(target, target->Position() + eng::Vec3(0, 0, -1), 30);
    EXPECT_EQ(landed, c.Lands);
    EXPECT_EQ(target->CurHp, c.Lands ? hp - 30 : hp);
    // A blow that lands may push and change states, so the checks below are for ignored ones.
    if (c.Lands) continue;
    EXPECT_TRUE(eng::math::IsZero(target->RootRb->Velocity()));
    EXPECT_EQ(static_cast<int>(MasterOf(player)->CurStateType()), masterState);
    EXPECT_EQ(static_cast<int>(NpcOf(duck)->CurRunningStateType()), duckState);
  }
}

}  // namespace
