/*
 * Plays attacks through SkillCtr in a stepped world and checks their timing, whom they hit, how
 * much they take and how far they push. Attacker prepares an actor with the skill of its weapon
 * family, Strike runs the attack until its handler is called, and the tests then read HP, effects
 * and positions. Thrown weapons outlast the attack that launched them, so those tests keep
 * stepping after Strike. The bullet tests also launch or burst a bullet directly. Tests with
 * several cases rebuild the world for each by calling ResetWorld and then SetUp.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorFixture.h"
#include "game/actors/Bullet.h"

namespace {

using game::ActorRoot;
using game::ActorType;

class SkillTest : public actortest::ActorTest {
 protected:
  void SetUp() override {
    actortest::ActorTest::SetUp();
    ASSERT_NE(game::SkillCfg::Ensure(), nullptr);
  }
  // An attacker at the origin facing +Z with the skill of a weapon family.
  ActorRoot* Attacker(ActorType kind, int weaponId, eng::Vec3 pos = {0, 0, 0}) {
    ActorRoot* a = MakeActor(kind, pos);
    a->CurWeaponId = weaponId;
    a->CurAtk = 40;
    a->PId = kind == ActorType::Master ? 101001 : 7;
    // Integer division drops the last two digits, so weapon 601 looks up family 600.
    a->SkillCtr->AttackSkillInfo = game::SkillCfg::Cfg()->GetSkillInfoByWType(weaponId / 100 * 100);
    return a;
  }
  // Runs the attacker's skill to its end; answers whether the handler was told.
  bool Strike(ActorRoot* a, eng::Vec3 aim = {0, 0, 2}) {
    bool done = false;
    a->SkillCtr->ExeAttack([&] { done = true; }, aim);
    // Gives up after 200 steps, so an attack that never reports its end comes back as false
    // instead of hanging.
    dbtest::StepUntil([&] { return done; }, 200);
    return done;
  }
  // Counts actors below their maximum, so it only works for targets that started at full HP.
  int Damaged(const std::vector<ActorRoot*>& v) {
    int n = 0;
    for (auto* a : v) n += a->CurHp < a->MaxHp;
    return n;
  }
};

TEST_F(SkillTest, TimingsScaleWithAttackSpeed) {
  // Speed is in ten-thousandths. At 10000 the hit falls at 12 x 0.034 = 0.408 s and the end at
  // 1.02 s; 20000 halves both. At 60000 the times are divided by six, but the animation goes no
  // faster than 5.
  struct Case {
    int speed;
    float anim;
  } cases[] = {{10000, 1}, {20000, 2}, {60000, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    ActorRoot* a = MakeActor(ActorType::Master, {0, 0, 0});
    a->SwitchSkin(101, false, 1);
    a->AttackSpeed = c.speed;
    game::SkillInfo info;
    info.SkillId = 900;
    info.SkillLength = 30;
    info.HitTickIdx = 12;
    a->SkillCtr->AttackSkillInfo = info;
    const float s = static_cast<float>(c.speed) / 10000.f;
    bool done = false;
    a->SkillCtr->ExeAttack([&] { done = true; }, {});
    EXPECT_NEAR(a->SkillCtr->_tickTime, 12 * 0.034f / s, 1e-5);
    EXPECT_NEAR(a->SkillCtr->_totalTime, 30 * 0.034f / s, 1e-5);
    EXPECT_FLOAT_EQ(a->SkinAC->Speed, c.anim);
    EXPECT_EQ(a->SkinAC->GetCurrentStateInfo(0).Name, "attack");
    double start = eng::Time::TimeSinceStart();
    ASSERT_TRUE(dbtest::StepUntil([&] { return done; }, 200));
    double took = eng::Time::TimeSinceStart() - start;
    EXPECT_GE(took + 1e-4, 30 * 0.034 / s);
    // The end is noticed on a frame, so it may come up to one frame late but never early. The 1e-4
    // absorbs rounding.
    EXPECT_LT(took, 30 * 0.034 / s + dbtest::C_FrameTime + 1e-4);
    // The faster animation must not carry over into what the actor plays next.
    EXPECT_FLOAT_EQ(a->SkinAC->Speed, 1);
  }
}

TEST_F(SkillTest, ForceStopNeverTells) {
  ActorRoot* a = Attacker(ActorType::Master, 601);
  int told = 0;
  a->SkillCtr->ExeAttack([&] { ++told; }, {0, 0, 2});
  // Two frames in, the swing is still under way, so the stop interrupts it before its end.
  dbtest::StepFrames(2);
  a->SkillCtr->ForceStop();
  EXPECT_FALSE(a->SkillCtr->IsRunning());
  // Long enough for the whole attack to have run out, so a handler that was kept would show
  // itself.
  dbtest::StepFrames(40);
  EXPECT_EQ(told, 0);
}

// A weapon family with no skill row must not leave its caller waiting: the
// attack is over before ExeAttack returns, and the fault is logged once.
TEST_F(SkillTest, NoSkillEndsAtOnceAndLogsOnce) {
  eng::LogCapture log;
  ActorRoot* a = Attacker(ActorType::Master, 601);
  a->SkillCtr->AttackSkillInfo.reset();
  int told = 0;
  for (int i = 0; i < 3; ++i) {
    a->SkillCtr->ExeAttack([&] { ++told; }, {0, 0, 2});
    // Checked without stepping a frame, so the handler must have run inside ExeAttack.
    EXPECT_EQ(told, i + 1);
    EXPECT_FALSE(a->SkillCtr->IsRunning());
  }
  dbtest::StepFrames(40);
  EXPECT_EQ(told, 3) << "told once per attack, never again later";
  EXPECT_EQ(log.Count("attack without a skill"), 1);
}

// Two ducks overlapping in front of the player: a fist hits the first the
// query returns, a shovel both, each with one life-steal roll.
TEST_F(SkillTest, SingleTargetAgainstAllTargetFamilies) {
  struct Case {
    int weapon;
    int damaged;
  } cases[] = {{101, 1}, {201, 1}, {301, 2}, {601, 2}, {701, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weapon);
    dbtest::ResetWorld();
    // ResetWorld removes what the fixture had built, so it is set up again by hand for each case.
    SetUp();
    ActorRoot* p = Attacker(ActorType::Master, c.weapon);
    p->SuckBloodV1 = 9999;
    // 100 ten-thousandths of 1000 HP is 10, so one roll brings 500 to 510; a roll per victim would
    // give 520 for the shovel.
    p->SuckBloodV2 = 100;
    p->MaxHp = 1000;
    p->CurHp = 500;
    ActorRoot* d1 = MakeActor(ActorType::NPC, {0, 0, 0.8f});
    ActorRoot* d2 = MakeActor(ActorType::NPC, {0.15f, 0, 0.9f});
    ASSERT_TRUE(Strike(p));
    EXPECT_EQ(Damaged({d1, d2}), c.damaged);
    EXPECT_LT(d1->CurHp, d1->MaxHp) << "the first collider found is the first hit";
    EXPECT_EQ(p->CurHp, 510) << "life steal rolled once per swing";
    EXPECT_EQ(Fx->PlayingCount(), c.damaged + 1) << "a hit effect per victim and the life-steal effect";
  }
}

TEST_F(SkillTest, ADyingDuckUsesUpASingleTargetSwing) {
  ActorRoot* p = Attacker(ActorType::Master, 101);
  ActorRoot* dying = MakeActor(ActorType::NPC, {0, 0, 0.8f});
  ActorRoot* behind = MakeActor(ActorType::NPC, {0.15f, 0, 0.9f});
  // The dying duck is the one the fist finds first. The swing is spent on it and does not pass on
  // to the healthy duck behind, and no damage number appears.
  dying->IsDying = true;
  ASSERT_TRUE(Strike(p));
  EXPECT_EQ(dying->CurHp, dying->MaxHp);
  EXPECT_EQ(behind->CurHp, behind->MaxHp);
  EXPECT_EQ(Fx->PlayingCount(), 1) << "the hit effect still plays on the dying duck";
  EXPECT_EQ(AllDigits(), 0);
}

TEST_F(SkillTest, DuckMeleeSparesDucksAndTheBoss) {
  ActorRoot* duck = Attacker(ActorType::NPC, 301);
  ActorRoot* other = MakeActor(ActorType::NPC, {0, 0, 0.6f});
  ActorRoot* boss = MakeActor(ActorType::Boss, {-0.3f, 0, 0.6f});
  ActorRoot* player = MakeActor(ActorType::Master, {0.3f, 0, 0.6f});
  ActorRoot* unit = MakeActor(ActorType::Unit, {0, 0, 0.9f});
  // A shovel strikes everyone in its box, so the unhurt duck and boss were spared for their side
  // and not because another target used up the swing.
  ASSERT_TRUE(Strike(duck));
  EXPECT_EQ(other->CurHp, other->MaxHp);
  EXPECT_EQ(boss->CurHp, boss->MaxHp);
  EXPECT_LT(player->CurHp, player->MaxHp);
  EXPECT_LT(unit->CurHp, unit->MaxHp);
  EXPECT_EQ(duck->CurHp, duck->MaxHp);
}

TEST_F(SkillTest, ZeroSizedBoxNeverHits) {
  ActorRoot* p = Attacker(ActorType::Master, 301);
  p->SkillCtr->AttackSkillInfo->HitBoxInfo.BoxSize = eng::Vec3(0);
  ActorRoot* d = MakeActor(ActorType::NPC, {0, 0, 0.95f});
  // The attack still runs to its end and reports it, although it can hit nobody.
  ASSERT_TRUE(Strike(p));
  EXPECT_EQ(d->CurHp, d->MaxHp);
}

TEST_F(SkillTest, PanHolderBlocksMostBlows) {
  // Shovel on a pan: 40 x 0.4 = 16, "move"; bamboo breaks through: 40 x 1.2 = 48.
  for (int w : {301, 601}) {
    dbtest::ResetWorld();
    SetUp();
    ActorRoot* p = Attacker(ActorType::Master, w);
    ActorRoot* d = MakeActor(ActorType::NPC, {0, 0, 1.0f});
    d->CurWeaponId = 701;
    ASSERT_TRUE(Strike(p));
    EXPECT_EQ(d->MaxHp - d->CurHp, w == 301 ? 16 : 48) << w;
  }
}

// A duck's brick: starts inside its thrower, which it passes through, and
// hits the next actor on its way, a duck included. The life steal is the
// thrower's own, not that of the player who has the same id.
TEST_F(SkillTest, ThrownBrickNeverHitsItsShooterAndHealsOnlyIt) {
  ActorRoot* thrower = Attacker(ActorType::NPC, 401);
  thrower->SwitchSkin(1, true, 1);  // the brick leaves from the hand
  thrower->SuckBloodV1 = 10000;      // every roll steals
  thrower->SuckBloodV2 = 100;        // 1% of the maximum
  // Starting 100 below the maximum leaves room for the heal, which would not show at full HP.
  thrower->CurHp = thrower->MaxHp - 100;
  ActorRoot* player = MakeActor(ActorType::Master, {3, 0, 0});
  // With the same id on both, a heal looked up by id could reach the player instead of the
  // thrower.
  player->PId = thrower->PId;
  player->SuckBloodV1 = 10000;
  player->SuckBloodV2 = 100;
  player->CurHp = player->MaxHp - 100;
  Mode->MasterActor = eng::Ref<ActorRoot>(player);
  ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 2.5f});
  duck->PId = 99;
  Mode->Ducks = {eng::Ref<ActorRoot>(thrower), eng::Ref<ActorRoot>(duck)};
  ASSERT_TRUE(Strike(thrower, duck->Position()));
  // Strike returns when the throw ends, and the brick may still be in the air.
  dbtest::StepFrames(40);
  // The fraction is cut off, the same way CalcDamage does it.
  EXPECT_EQ(duck->MaxHp - duck->CurHp, static_cast<int>(static_cast<float>(thrower->CurAtk) * thrower->CurAtkFactor));
  EXPECT_EQ(thrower->CurHp, thrower->MaxHp - 100 + thrower->MaxHp / 100) << "not hit, one life steal";
  EXPECT_EQ(player->CurHp, player->MaxHp - 100);
}

TEST_F(SkillTest, FlyingBulletArcsAboveTheMiddle) {
  // The control height depends on the distance: at most 0.5 for a throw of 2, between 1 and 1.2
  // for one of 10.
  struct Case {
    float dist, lo, hi;
  } cases[] = {{2, 0, 0.5f}, {10, 1, 1.2f}};
  for (const auto& c : cases) {
    // The height varies within its range from launch to launch, so each distance is tried twenty
    // times.
    for (int i = 0; i < 20; ++i) {
      eng::GameObject* go = eng::Resources::Instantiate("Bullets/401");
      auto* b = go->GetComponent<game::Bullet>();
      b->Launch({0, 0, 0}, {0, 0, 1}, 1, 10, 1, 0, {0, 0, c.dist});
      EXPECT_EQ(go->GetTransform()->Position(), eng::Vec3(0, 0.25f, 0));
      EXPECT_GE(b->_ctrPos.y, c.lo);
      EXPECT_LE(b->_ctrPos.y, c.hi);
      EXPECT_FLOAT_EQ(b->_ctrPos.z, c.dist / 2);
      // The curve peaks at half the control height, halfway along.
      EXPECT_NEAR(game::Bullet::Bezier(b->_startPos, b->_ctrPos, b->_targetPos, 0.5f).y, b->_ctrPos.y / 2, 1e-5);
      // Removed at once, so the bullets of earlier rounds do not pile up in the world.
      eng::World::DestroyImmediate(go);
    }
  }
}

TEST_F(SkillTest, MelonBurstsOnEveryoneInRadiusButItsThrower) {
  // The thrower stands only 0.3 from the burst, closer than any victim, so only the exemption can
  // keep him unhurt.
  ActorRoot* thrower = Attacker(ActorType::Master, 501, {0.3f, 0, 0});
  Mode->MasterActor = eng::Ref<ActorRoot>(thrower);
  thrower->SuckBloodV1 = 9999;
  thrower->SuckBloodV2 = 100;
  thrower->CurHp = 500;
  ActorRoot* a = MakeActor(ActorType::NPC, {0, 0, 0.5f});
  ActorRoot* b = MakeActor(ActorType::NPC, {-1.1f, 0, 0});   // surface 0.8 away
  ActorRoot* c = MakeActor(ActorType::NPC, {0, 0, -1.25f});  // surface 0.95 away
  // Measured to the surface like the two above, it is 1.7 - 0.3 = 1.4 away and out of reach.
  ActorRoot* far = MakeActor(ActorType::NPC, {1.7f, 0, 0});
  eng::GameObject* go = eng::Resources::Instantiate("Bullets/501");
  go->GetTransform()->SetPosition({0, 0.2f, 0});
  auto* melon = go->GetComponent<game::Bullet>();
  // No launch fills these fields here, so the test sets the owner, the damage and the push that
  // the burst reads.
  melon->OwnerPId = thrower->PId;
  melon->OwnerAtk = 30;
  melon->OwnerAtkFactor = 1;
  melon->BindSkillId = 500;
  melon->BindWeaponId = 501;
  melon->PunchBackXZForce = 400;
  melon->OwnerAType = ActorType::Master;
  melon->Shooter = eng::Ref<ActorRoot>(thrower);
  eng::Collision ground;
  // The burst is triggered by a direct call, without a physics step, so all results can be read
  // right after it.
  melon->OnCollisionEnter(ground);
  EXPECT_EQ(Damaged({a, b, c}), 3);
  EXPECT_EQ(far->CurHp, far->MaxHp);
  // One roll adds 10 HP; a roll for each of the three victims would end at 530.
  EXPECT_EQ(thrower->CurHp, 510) << "not hit, and one life-steal roll";
  EXPECT_EQ(Fx->PlayingCount(), 3 + 1 + 1) << "three hits, the burst and the life steal";
  EXPECT_TRUE(go->IsPendingDestroy());
}

TEST_F(SkillTest, LobbedMelonFliesOverItsThrowerAndBurstsOnTheGround) {
  ActorRoot* thrower = Attacker(ActorType::Master, 501);
  thrower->SwitchSkin(101, false, 1);
  ActorRoot* duck = MakeActor(ActorType::NPC, {0, 0, 1.6f});
  ASSERT_TRUE(Strike(thrower));
  // The throw is over by now, and the melon gets up to 120 more frames to come down.
  ASSERT_TRUE(dbtest::StepUntil([&] { return duck->CurHp < duck->MaxHp; }, 120));
  EXPECT_EQ(thrower->CurHp, thrower->MaxHp);
}

// A knocked duck slides along the blow (within 15 degrees) and comes to rest
// a readable distance away, never across the arena.
TEST_F(SkillTest, KnockBackCarriesAlongTheBlow) {
  for (int w : {101, 201, 301, 601, 701}) {
    SCOPED_TRACE(w);
    dbtest::ResetWorld();
    SetUp();
    ActorRoot* p = MakeActor(ActorType::Master, {0, 0, 0});
    p->SwitchSkin(101, false, 1);
    // The weapon is equipped through the actor here, so the skill is the one that comes with the
    // switch and is not set by hand.
    p->SwitchWeapon(w, 1);
    p->GetTransform()->SetRotation(eng::math::LookRotation(glm::normalize(eng::Vec3(1, 0, 1))));
    actortest::RecordingAgent* agent = nullptr;
    ActorRoot* d = MakeActor(ActorType::NPC, {0.75f, 0, 0.9f}, &agent);
    agent->PushOnHit = true;
    const eng::Vec3 start = d->Position();
    // The expected direction runs from the player at the origin to the duck, with height left out.
    // It lies about 5 degrees off his facing, well within the limit of 15.
    const eng::Vec3 blow = glm::normalize(eng::Vec3(start.x, 0, start.z));
    bool done = false;
    p->SkillCtr->ExeAttack([&] { done = true; }, start);
    ASSERT_TRUE(dbtest::StepUntil([&] { return done; }, 100));
    ASSERT_LT(d->CurHp, d->MaxHp);
    // The attack ends before the slide does, so the duck gets up to 400 frames to come to rest.
    dbtest::StepUntil([&] { return eng::math::IsZero(d->RootRb->Velocity()); }, 400);
    eng::Vec3 moved = d->Position() - start;
    // Only the way along the ground counts; a change in height would distort both the distance and
    // the angle.
    moved.y = 0;
    const float dist = glm::length(moved);
    EXPECT_GT(dist, 0.3f);
    EXPECT_LT(dist, 4.f);
    EXPECT_LT(eng::math::Angle(moved, blow), 15.f);
  }
}

}  // namespace
