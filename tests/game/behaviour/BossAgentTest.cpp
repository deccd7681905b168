/*
 * Checks how the boss picks an attack, winds it up, strikes, rests, chases, heals and takes blows.
 * The tests place a player at a distance that decides the choice, or force a state with
 * SwitchState, then step frames until CurStateType shows the next state, and read the damage from
 * health. A frame is stepped before a state is forced, so that the agent has started. Tests that
 * loop over cases rebuild the world and the scene for each one.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/actors/TemplateLink.h"
#include "game/behaviour/BossStates.h"
#include "game/behaviour/BehaviourFixture.h"

namespace {

using game::BossStateType;
using B = game::BossAgent;

class BossAgentTest : public behtest::BehaviourTest {};

TEST_F(BossAgentTest, AttackChoiceByDistanceAndChapter) {
  struct Case {
    int Chapter;
    float Distance;  // boss to player along x
    bool PlayerDying;
    std::map<int, bool> Expect;  // choices that must all appear, and no other
  };
  // Below 5 the boss strikes close, from 5 up to but not including 10 it throws, and at 10 it does
  // nothing. Chapter 102 adds the spin to the swing; a dying player is left alone even at 3.
  const Case cases[] = {
      {101, 3, false, {{B::C_Swing, true}}},
      {101, 4.9f, false, {{B::C_Swing, true}}},
      {102, 3, false, {{B::C_Swing, true}, {B::C_Spin, true}}},
      {102, 5, false, {{B::C_Throw, true}}},
      {101, 9.9f, false, {{B::C_Throw, true}}},
      {101, 10, false, {{B::C_NoAttack, true}}},
      {102, 3, true, {{B::C_NoAttack, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Chapter << " at " << c.Distance);
    dbtest::ResetWorld();
    SetUp();
    Mode->PveIdValue = c.Chapter;
    game::ActorRoot* player = MakePlayer({c.Distance, 0, 0});
    game::ActorRoot* boss = MakeBoss({0, 0, 0});
    dbtest::StepFrames(1);
    if (c.PlayerDying) player->IsDying = true;
    std::map<int, int> seen;
    // The choice is random when two are open, so 200 draws are counted. With even odds each comes
    // about 100 times, far above the 50 asked for.
    for (int i = 0; i < 200; ++i) ++seen[BossOf(boss)->CheckIsNeedAttack()];
    // Must come before the loop: looking up a missing choice in seen would add it and change the
    // size.
    EXPECT_EQ(seen.size(), c.Expect.size());
    for (const auto& [choice, _] : c.Expect) EXPECT_GT(seen[choice], 200 / 4) << choice;
  }
  dbtest::ResetWorld();
  SetUp();
  game::ActorRoot* boss = MakeBoss({0, 0, 0});
  dbtest::StepFrames(1);
  EXPECT_EQ(BossOf(boss)->CheckIsNeedAttack(), B::C_NoAttack);  // no player at all
}

TEST_F(BossAgentTest, ThrowsFromAfarThenRestsItsCooldown) {
  game::ActorRoot* player = MakePlayer({0, 0, 7});
  game::ActorRoot* boss = MakeBoss({0, 0, 0});
  eng::Resources::Instantiate("Actors/Boss", boss->GetTransform());  // the pan leaves from its hand
  auto* agent = BossOf(boss);
  agent->AttackCd = 3.5f;
  agent->LongDistSkillInfo.SkillCastDis = 8;
  agent->LongDistSkillInfo.BulletInfo = {402, 1.6f, 9};
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() == BossStateType::AttackLongView; }, 20));
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() == BossStateType::AttackCd; }, 40));
  ASSERT_TRUE(dbtest::StepUntil([&] { return player->CurHp < 1000; }, 60));  // the pan flew and landed
  EXPECT_EQ(player->CurHp, 1000 - 30);
  // At least 2 s into a rest of 3.5 s it still holds; the 80 frames below are 2 s, more than what
  // is left.
  StepSeconds(2.f);
  EXPECT_EQ(agent->CurStateType(), BossStateType::AttackCd);
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() != BossStateType::AttackCd; }, 80));
}

TEST_F(BossAgentTest, SwingStrikesThePlayerAlone) {
  game::ActorRoot* player = MakePlayer({0, 0, 1});
  game::ActorRoot* duck = MakeDuck({0.4f, 0, 1.1f});
  game::ActorRoot* boss = MakeBoss({0, 0, 0});
  // This chapter has no spin, so the choice at distance 1 can only be the swing.
  Mode->PveIdValue = 101;
  auto* agent = BossOf(boss);
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() == BossStateType::AttackShortView; }, 20));
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() == BossStateType::AttackCd; }, 40));
  EXPECT_EQ(player->CurHp, 1000 - 30);
  EXPECT_EQ(duck->CurHp, 1000);
}

// Each attack winds up first with a red patch where it will strike: no
// blow lands during it, a player who steps out of the patch is not hit, one
// who stays is, and the patch goes with the blow.
TEST_F(BossAgentTest, WindUpShowsWhereItStrikesAndThePlayerCanStepOut) {
  struct Case {
    BossStateType Attack;
    bool StepsOut;
  } cases[] = {{BossStateType::AttackShortView, false}, {BossStateType::AttackShortView, true},
               {BossStateType::AttackShortRotate, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.Attack) << (c.StepsOut ? " steps out" : " stays"));
    dbtest::ResetWorld();
    SetUp();
    Mode->PveIdValue = 102;
    game::ActorRoot* player = MakePlayer({0, 0, 1});
    game::ActorRoot* boss = MakeBoss({0, 0, 0});
    auto* agent = BossOf(boss);
    agent->WindUpTime = 0.7f;
    agent->RotateSkillInfo = {20, 1.1f, 10, 0, 2};  // a short spin that stays in place
    dbtest::StepFrames(1);
    // Forced, since chapter 102 would pick between swing and spin at random.
    agent->SwitchState(c.Attack);
    dbtest::StepFrames(1);
    eng::GameObject* patch = eng::World::Find("BossTelegraph");
    ASSERT_NE(patch, nullptr);
    const eng::Vec3 at = patch->GetTransform()->Position();
    // Height is dropped from the comparison; the swing's patch belongs about 1 ahead on z, the
    // spin's on the boss.
    EXPECT_LT(glm::length(eng::Vec3(at.x, 0, at.z) - (c.Attack == BossStateType::AttackShortView
                                                          ? eng::Vec3(0, 0, 1.0f)
                                                          : eng::Vec3(0))),
              0.6f);  // the swing's box in front of it, the spin around it
    // With the frame already run this makes 0.625 s, still short of the 0.7 s wind-up.
    StepSeconds(0.6f);
    EXPECT_EQ(player->CurHp, 1000);
    EXPECT_EQ(agent->CurStateType(), c.Attack);
    // Moved late, with the patch already shown, so the blow must test where the player is when it
    // lands, not where the wind-up began.
    if (c.StepsOut) player->RootRb->SetPosition({3.5f, 0, 1});
    ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() == BossStateType::AttackCd; }, 120));
    EXPECT_EQ(player->CurHp < 1000, !c.StepsOut);
    EXPECT_EQ(eng::World::Find("BossTelegraph"), nullptr);
  }
}

TEST_F(BossAgentTest, ChaseThatLeavesItsGroundPatrolsWithThePlayerInView) {
  MakePlayer({0, 0, 9});
  game::ActorRoot* boss = MakeBoss({0, 0, 17});
  auto* agent = BossOf(boss);
  // The boss starts at 17 and runs down z toward the player at 9, so it meets this limit before it
  // gets there.
  agent->ChaseZRang = 15;
  agent->LongDistSkillInfo.SkillCastDis = 0.1f;  // never close enough to throw
  dbtest::StepFrames(1);
  agent->SwitchState(BossStateType::Chase, B::C_Throw);
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() != BossStateType::Chase; }, 200));
  EXPECT_EQ(agent->CurStateType(), BossStateType::Patrol);
  EXPECT_LE(boss->Position().z, 15.f);
  EXPECT_GT(boss->Position().z, 14.8f);
  // The player is about 6 away now, which is in the throw band.
  EXPECT_NE(agent->CheckIsNeedAttack(), B::C_NoAttack);  // still in view
}

TEST_F(BossAgentTest, SpinTestsItsSphereEveryTenFramesWhateverTheSpeed) {
  // Frames of 0.025 s: a test after every 14th frame (0.35 s >= 0.34 s); the
  // spin ends at the first frame at or past its length.
  struct Case {
    int AttackSpeed;
    int Tests;  // 2.04 s -> 82 frames -> 5; 1.02 s -> 41 frames -> 2
  };
  // 82 frames hold 5 full runs of 14 and 41 hold 2; the frames left over end the spin without
  // another test. Doubling the attack speed halves the length but not the gap between tests.
  for (const Case c : {Case{10000, 5}, Case{20000, 2}}) {
    SCOPED_TRACE(c.AttackSpeed);
    dbtest::ResetWorld();
    SetUp();
    game::ActorRoot* player = MakePlayer({0, 0, 0.5f});
    player->RootRb->IsKinematic = true;  // stays inside the sphere
    game::ActorRoot* boss = MakeBoss({0, 0, 0});
    boss->AttackSpeed = c.AttackSpeed;
    auto* agent = BossOf(boss);
    dbtest::StepFrames(1);
    agent->SwitchState(BossStateType::AttackShortRotate);
    // The state object outlives the state, so its count can be read after the spin has ended.
    auto* spin = static_cast<game::BossStateAttackShortRotate*>(agent->GetState(BossStateType::AttackShortRotate));
    ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() == BossStateType::AttackCd; }, 200));
    EXPECT_EQ(spin->HitTests, c.Tests);
    EXPECT_EQ(player->CurHp, 1000 - c.Tests * 30);
  }
}

TEST_F(BossAgentTest, BlowsNeverPushOrInterrupt) {
  game::ActorRoot* player = MakePlayer({0, 0, 7});
  game::ActorRoot* boss = MakeBoss({0, 0, 0});
  auto* agent = BossOf(boss);
  dbtest::StepFrames(1);
  agent->SwitchState(BossStateType::AttackLongView);
  dbtest::StepFrames(2);
  ASSERT_TRUE(boss->TakeHit({boss->Position(), boss->Position() - player->Position(), 5000, 2000, 50, false, "behit2",
                            game::ActorType::Master}));
  EXPECT_EQ(boss->CurHp, 1000 - 50);
  EXPECT_TRUE(eng::math::IsZero(boss->RootRb->Velocity()));
  EXPECT_EQ(agent->CurStateType(), BossStateType::AttackLongView);
  // The hit restarts the quiet time even though nothing else is disturbed; read before another
  // frame can change it.
  EXPECT_FLOAT_EQ(agent->_healCdWaitedTime, agent->HealCDTime);
}

TEST_F(BossAgentTest, HealsOnePercentEveryTwoSecondsAfterTenQuietSeconds) {
  game::ActorRoot* boss = MakeBoss({0, 0, 0});
  dbtest::StepFrames(1);
  boss->CurHp = 500;
  ASSERT_TRUE(boss->TakeHit({boss->Position(), {0, 0, 1}, 0, 0, 100, false, "", game::ActorType::Master}));
  // 10 s of quiet plus a 2 s interval put the first heal at 12 s: 11.9 s shows none, 12.1 s shows
  // 1 % of 1000.
  StepSeconds(11.9f);
  EXPECT_EQ(boss->CurHp, 400);
  StepSeconds(0.2f);
  EXPECT_EQ(boss->CurHp, 410);
  StepSeconds(2.f);
  EXPECT_EQ(boss->CurHp, 420);
  BossOf(boss)->OnPause();
  // Long enough for two more heals if the agent still ran.
  StepSeconds(4.f);
  EXPECT_EQ(boss->CurHp, 420);  // nothing runs while paused
}

TEST_F(BossAgentTest, StartHangsThePanAndIdles) {
  game::ActorRoot* boss = MakeBoss({2, 0, 3});
  // Has to be in place before the first frame, when the agent links the skin and hangs the weapon
  // on its hook.
  eng::Resources::Instantiate("Actors/Boss", boss->GetTransform());
  dbtest::StepFrames(1);
  auto* agent = BossOf(boss);
  EXPECT_EQ(boss->PId, 888);
  EXPECT_EQ(boss->AType, game::ActorType::Boss);
  EXPECT_EQ(agent->CurStateType(), BossStateType::Idle);
  ASSERT_TRUE(boss->SkinLink);
  EXPECT_EQ(boss->CurWeaponHookTf.Get(), boss->SkinLink->WeaponHookTfRight.Get());
  ASSERT_TRUE(boss->_curWeaponGo);
  EXPECT_EQ(boss->_curWeaponGo->GetTransform()->Parent(), boss->CurWeaponHookTf.Get());
  EXPECT_EQ(agent->FortPoint, eng::Vec3(2, 0, 3));
}

}  // namespace
