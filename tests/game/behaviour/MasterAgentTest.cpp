/*
 * Drives the player's state agent through the shared fixture and checks which state it ends in. A
 * test makes its actors, steps a frame, forces a starting state with SwitchState where it needs
 * one, then applies a stick, a hit, a pause or plain waiting. Results are read from CurStateType,
 * from the list gathered through SwitchStateEvent, or from hit points, velocity and the timers
 * inside the state objects. Tests that loop over cases rebuild the world by hand for each case.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/behaviour/PlayerStates.h"
#include "game/behaviour/BehaviourFixture.h"

namespace {

using game::MasterStateType;
using S = MasterStateType;

class MasterAgentTest : public behtest::BehaviourTest {};

// The switch in TransitionTable turns these into actions and has no default, so a new value
// without a case there would do nothing and the row would only check its starting state.
enum class Ev { Held, Released, Wait, Hit, HitThenRest, Die, Pause, GoOn, Born, TargetArrives };

struct TransitionCase {
  const char* Name;
  S From;
  bool TargetInReach;  // a target stands within reach (Attack starts on it; else on one far away)
  // 5000 gives a rest of about 0.5 s, as AttackIntervalRestsThenStrikesAgain measures; 0 gives no
  // rest, so the next swing follows directly.
  int AttackInterval;
  Ev Event;
  float Seconds;  // for Wait
  S Expect;
};

TEST_F(MasterAgentTest, TransitionTable) {
  // The 0.55 s waits fit both timers: a swing lasts 14 * 0.034 = 0.476 s and a rest 0.5 s, so 0.55
  // s is past the end of either one but well before the end of the state that follows.
  const TransitionCase cases[] = {
      {"born rests 1 s", S::Born, false, 0, Ev::Wait, 1.05f, S::Idle},
      {"born not yet", S::Born, false, 0, Ev::Wait, 0.9f, S::Born},
      {"idle, stick held", S::Idle, false, 0, Ev::Held, 0, S::Move},
      {"idle, released, target", S::Idle, true, 0, Ev::Released, 0, S::Attack},
      {"idle, released, nothing near", S::Idle, false, 0, Ev::Wait, 1, S::Idle},
      {"move, released, target", S::Move, true, 0, Ev::Released, 0, S::Attack},
      {"move, released, nothing near", S::Move, false, 0, Ev::Released, 0, S::Laugh},
      {"attack over, no rest, target", S::Attack, true, 0, Ev::Wait, 0.55f, S::Attack},
      {"attack over, no rest, no target", S::Attack, false, 0, Ev::Wait, 0.55f, S::Laugh},
      {"attack over, rest", S::Attack, true, 5000, Ev::Wait, 0.55f, S::AttackCd},
      {"attack, stick held", S::Attack, true, 0, Ev::Held, 0, S::Move},
      {"rest over, target", S::AttackCd, true, 5000, Ev::Wait, 0.55f, S::Attack},
      {"rest over, no target", S::AttackCd, false, 5000, Ev::Wait, 0.55f, S::Laugh},
      {"rest, stick held", S::AttackCd, true, 5000, Ev::Held, 0, S::Move},
      {"laugh, stick held", S::Laugh, false, 0, Ev::Held, 0, S::Move},
      {"laugh, a target walks in", S::Laugh, false, 0, Ev::TargetArrives, 0, S::Attack},
      {"hit", S::Move, false, 0, Ev::Hit, 0, S::BeHit},
      {"hit, then at rest or 2 s", S::Idle, false, 0, Ev::HitThenRest, 0, S::Idle},
      {"hit points gone", S::Attack, true, 0, Ev::Die, 0, S::Dying},
      {"pause", S::Move, false, 0, Ev::Pause, 0, S::Pause},
      {"go on", S::Pause, false, 0, Ev::GoOn, 0, S::Idle},
      {"born again", S::Laugh, false, 0, Ev::Born, 0, S::Born},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // gtest runs SetUp once per test, not once per row, so the row clears the world and runs it
    // again. Otherwise the targets of earlier rows would still be standing within reach.
    dbtest::ResetWorld();
    SetUp();
    game::ActorRoot* player = MakePlayer();
    player->AttackInterval = c.AttackInterval;
    // The target at 6 is still handed to the state below, so Attack can start on it, but it is too
    // far away to be struck again. That is what makes those rows end in Laugh.
    game::ActorRoot* target = c.TargetInReach ? MakeTarget({0, 0, 0.9f}) : MakeTarget({0, 0, 6});
    dbtest::StepFrames(1);
    auto* agent = MasterOf(player);
    agent->SwitchState(c.From, eng::Ref<game::ActorRoot>(target));
    switch (c.Event) {
      // Stick changes and a new target need a frame, because the agent notices them while the
      // world steps. Hit, Die, Pause, GoOn and Born switch the state inside the call, so the check
      // can follow at once.
      case Ev::Held: Mode->Stick = {1, 0, 0}; dbtest::StepFrames(1); break;
      case Ev::Released: Mode->Stick = {0, 0, 0}; dbtest::StepFrames(1); break;
      case Ev::Wait: StepSeconds(c.Seconds); break;
      case Ev::Hit: Hit(player, {0, 0, -1}); break;
      // This row starts and ends in Idle, so without the check in the middle a hit that did
      // nothing would pass as well.
      case Ev::HitThenRest: Hit(player, {0, 0, -1}); ASSERT_EQ(agent->CurStateType(), S::BeHit); StepSeconds(2.1f); break;
      case Ev::Die: player->ForceDie(); break;
      case Ev::Pause: agent->OnPause(); break;
      case Ev::GoOn: agent->OnGoOn(); break;
      case Ev::Born: player->Born("p"); break;
      case Ev::TargetArrives: MakeTarget({0.5f, 0, 0.5f}); dbtest::StepFrames(1); break;
    }
    EXPECT_EQ(agent->CurStateType(), c.Expect);
  }
}

TEST_F(MasterAgentTest, SwitchRaisesEventAndReentersTheSameState) {
  game::ActorRoot* player = MakePlayer();
  dbtest::StepFrames(1);
  auto* agent = MasterOf(player);
  std::vector<S> seen;
  // Subscribed after the first frame, so seen holds the switches forced below and none from the
  // player's own start.
  auto sub = agent->SwitchStateEvent.Subscribe(Mode, [&](S s) { seen.push_back(s); });
  agent->SwitchState(S::Born);
  dbtest::StepFrames(2);
  auto* born = static_cast<game::ActorStateBorn*>(agent->GetState(S::Born));
  // The timer counts down: it holds the time still to run. Entering Born again fills it up, so it
  // must then be greater than left; a switch that was ignored would leave the two equal.
  const float left = born->_passedTime;
  agent->SwitchState(S::Born);  // leave and enter again: the timer starts over
  EXPECT_GT(born->_passedTime, left);
  EXPECT_EQ(seen, (std::vector<S>{S::Born, S::Born}));
  // A type with no state object behind it yields null, so callers must check before they cast.
  EXPECT_EQ(agent->GetState(S::SelWeapon), nullptr);
  EXPECT_EQ(player->AType, game::ActorType::Master);
}

TEST_F(MasterAgentTest, NoRestStrikesOnWithoutGoingIdle) {
  game::ActorRoot* player = MakePlayer();
  game::ActorRoot* target = MakeTarget({0, 0, 0.9f});
  dbtest::StepFrames(1);
  auto* agent = MasterOf(player);
  std::vector<S> seen;
  auto sub = agent->SwitchStateEvent.Subscribe(Mode, [&](S s) { seen.push_back(s); });
  agent->SwitchState(S::Idle);
  StepSeconds(2.0f);
  // A fist swing lasts 14 frames of 0.034 s and lands at frame 6: four blows
  // (0.2, 0.68, 1.16, 1.63 s) in two seconds, all from one stay in Attack.
  EXPECT_EQ(seen, (std::vector<S>{S::Idle, S::Attack}));
  // Each blow takes 100 of the 1000 hit points. A fifth would land at about 4 * 0.476 + 0.2 = 2.1
  // s, just outside the two seconds stepped.
  EXPECT_EQ(target->CurHp, 1000 - 4 * 100);
}

TEST_F(MasterAgentTest, AttackIntervalRestsThenStrikesAgain) {
  game::ActorRoot* player = MakePlayer();
  player->AttackInterval = 5000;
  MakeTarget({0, 0, 0.9f});
  dbtest::StepFrames(1);
  auto* agent = MasterOf(player);
  std::vector<std::pair<S, double>> seen;
  auto sub = agent->SwitchStateEvent.Subscribe(Mode, [&](S s) { seen.emplace_back(s, eng::Time::TimeSinceStart()); });
  agent->SwitchState(S::Idle);
  // Long enough for a swing (to 0.48 s), a rest (to 0.98 s) and the start of the second swing,
  // which gives the four entries read below.
  StepSeconds(1.6f);
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[1].first, S::Attack);
  EXPECT_EQ(seen[2].first, S::AttackCd);
  EXPECT_EQ(seen[3].first, S::Attack);
  // The rest runs from entering AttackCd to entering the next Attack. States change on whole
  // frames, so the measured time may be off by one frame.
  EXPECT_NEAR(seen[3].second - seen[2].second, 0.5, dbtest::C_FrameTime + 1e-4);
}

// A weapon with no skill row: the swing is over at once and the player moves
// on to its rest, or laughs once nothing is left in reach.
TEST_F(MasterAgentTest, WithoutASkillTheAttackEndsAtOnce) {
  struct Case {
    int AttackInterval;
    bool TargetStays;
    S Expect;
  } cases[] = {{5000, true, S::AttackCd}, {0, false, S::Laugh}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Expect));
    dbtest::ResetWorld();
    SetUp();
    eng::LogCapture log;
    game::ActorRoot* player = MakePlayer();
    player->AttackInterval = c.AttackInterval;
    player->SkillCtr->AttackSkillInfo.reset();
    game::ActorRoot* target = MakeTarget({0, 0, 0.9f});
    dbtest::StepFrames(1);
    auto* agent = MasterOf(player);
    agent->SwitchState(S::Attack, eng::Ref<game::ActorRoot>(target));
    // Moved only after the switch, so Attack is entered with the target in reach and finds it gone
    // when the swing is over.
    if (!c.TargetStays) target->GetTransform()->SetPosition({0, 0, 6});
    // Two frames are far fewer than the 14 of a normal swing, so leaving Attack here cannot come
    // from a swing that ran its course.
    dbtest::StepFrames(2);
    EXPECT_EQ(agent->CurStateType(), c.Expect);
  }
}

// A long throw so the lock and the hit instant can be told apart: 40 frames,
// the melon would leave at frame 30 (1.02 s).
TEST_F(MasterAgentTest, WatermelonIgnoresTheStickForItsFirstSevenTenths) {
  struct Case {
    int Weapon;
    float CutAt;  // seconds into the attack when the held stick takes over
  };
  // The stick is pushed at 0.3 s in both cases. Weapon 501 holds out until 0.7 s; weapon 101 has
  // no such lock, so its 0.3 is simply the moment of the push.
  for (const Case c : {Case{501, 0.7f}, Case{101, 0.3f}}) {
    SCOPED_TRACE(c.Weapon);
    dbtest::ResetWorld();
    SetUp();
    game::ActorRoot* player = MakePlayer({0, 0, 0}, c.Weapon);
    game::SkillInfo slow;
    // Integer division drops the last two digits: 501 becomes 500 and 101 becomes 100.
    slow.SkillId = c.Weapon / 100 * 100;
    // At 0.034 s a frame the swing would last 1.36 s, so leaving Attack at 0.3 or 0.7 s can only
    // be the stick's doing.
    slow.SkillLength = 40;
    slow.HitTickIdx = 30;
    slow.HitBoxInfo.PosOffset = {0, 0.5f, 0.75f};
    slow.HitBoxInfo.BoxSize = {0.9f, 0.8f, 0.9f};
    player->SkillCtr->AttackSkillInfo = slow;
    game::ActorRoot* target = MakeTarget({0, 0, 0.9f});
    dbtest::StepFrames(1);
    auto* agent = MasterOf(player);
    agent->SwitchState(S::Attack, eng::Ref<game::ActorRoot>(target));
    const double start = eng::Time::TimeSinceStart();
    StepSeconds(0.3f);
    Mode->Stick = {0, 0, -1};
    ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() != S::Attack; }, 60));
    EXPECT_EQ(agent->CurStateType(), S::Move);
    // Centred one frame after CutAt with one frame of slack, so anything from CutAt to two frames
    // later passes; 1e-4 absorbs rounding.
    EXPECT_NEAR(eng::Time::TimeSinceStart() - start, c.CutAt + dbtest::C_FrameTime, dbtest::C_FrameTime + 1e-4);
    EXPECT_FALSE(player->SkillCtr->IsRunning());  // cut off before its hit instant
    EXPECT_EQ(target->CurHp, 1000);
  }
}

TEST_F(MasterAgentTest, HitDuringBeHitHurtsWithoutNewPushOrNewTimer) {
  game::ActorRoot* player = MakePlayer();
  dbtest::StepFrames(1);
  auto* agent = MasterOf(player);
  agent->SwitchState(S::Idle);
  ASSERT_TRUE(Hit(player, {0, 0, -1}, 10));
  ASSERT_EQ(agent->CurStateType(), S::BeHit);
  dbtest::StepFrames(4);
  auto* hitFly = static_cast<game::ActorStateHitFly*>(agent->GetState(S::BeHit));
  const float timer = hitFly->_passedTime;
  const eng::Vec3 v = player->RootRb->Velocity();
  // Makes sure the player is really flying; at rest, the comparison of velocities below would
  // prove nothing.
  ASSERT_GT(glm::length(v), 0.5f);
  EXPECT_TRUE(Hit(player, {1, 0, 0}, 25, 2000, 500));
  EXPECT_EQ(player->CurHp, 1000 - 10 - 25);
  // Exact equality is possible because no frame is stepped between reading v and the second hit,
  // so gravity and drag cannot change it.
  EXPECT_EQ(player->RootRb->Velocity(), v);
  EXPECT_EQ(hitFly->_passedTime, timer);
  EXPECT_EQ(agent->CurStateType(), S::BeHit);
}

TEST_F(MasterAgentTest, StickIsDroppedWhileHit) {
  game::ActorRoot* player = MakePlayer();
  dbtest::StepFrames(1);
  auto* agent = MasterOf(player);
  agent->SwitchState(S::Idle);
  Hit(player, {0, 0, -1});
  // Handed straight to the agent rather than through Mode->Stick, so the refusal shows without
  // stepping a frame.
  agent->RecvJoystickInput({1, 0, 0});
  EXPECT_TRUE(eng::math::IsZero(agent->CurOriInput));
  EXPECT_EQ(agent->CurStateType(), S::BeHit);
}

TEST_F(MasterAgentTest, DyingCallsTheHandlerAfterTwoSeconds) {
  game::ActorRoot* player = MakePlayer();
  dbtest::StepFrames(1);
  int calls = 0;
  player->DieHandler = [&](game::ActorRoot*) { ++calls; };
  player->ForceDie();
  // Checks at 1.95 s and 2.05 s bracket the two-second mark. At least one call is asked for, so
  // the test does not promise that the handler is called just once.
  StepSeconds(1.95f);
  EXPECT_EQ(calls, 0);
  StepSeconds(0.1f);
  EXPECT_GE(calls, 1);
}

TEST_F(MasterAgentTest, HomeLaughsNowAndThen) {
  game::ActorRoot* player = MakePlayer();
  dbtest::StepFrames(1);
  auto* agent = MasterOf(player);
  agent->SwitchState(S::Home);
  auto* home = static_cast<game::ActorStateHome*>(agent->GetState(S::Home));
  EXPECT_GE(home->_nextLaughTime, 5);
  EXPECT_LE(home->_nextLaughTime, 19);
  // The limit of 800 frames has to outlast the longest first wait, 19; raising that range means
  // raising this limit too.
  ASSERT_TRUE(dbtest::StepUntil([&] { return home->_isLaughing; }, 20 * 40));
  ASSERT_TRUE(dbtest::StepUntil([&] { return !home->_isLaughing; }, 8 * 40));
  // When a laugh ends a new wait is drawn, from 5 to 9 instead of the 5 to 19 used on entering
  // Home.
  EXPECT_GE(home->_nextLaughTime, 5);
  EXPECT_LE(home->_nextLaughTime, 9);
  Mode->Stick = {1, 0, 0};
  dbtest::StepFrames(3);
  EXPECT_EQ(agent->CurStateType(), S::Home);  // the stick means nothing at home
}

}  // namespace
