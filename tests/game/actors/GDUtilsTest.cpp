/*
 * Checks the shared combat helpers: damage and push forces, hit animation names, critical rolls,
 * knock-back, time texts, the recommended weapon and the stored switch flag. Weapon ids are
 * handled by family, the hundreds digit, and a defender of family 7 holds a pan that changes the
 * outcome by the attacker's family. Most helpers are plain calculations on their arguments. The
 * weapon check instead reads the current mode controller and its master, which the test has to set
 * up first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/storage/Prefs.h"
#include "game/actors/GDUtils.h"
#include "engine/core/World.h"
#include "game/actors/ActorFixture.h"
#include "game/config/PveLevelCfgCategory.h"

namespace {

using game::GDUtils;

class GDUtilsTest : public actortest::ActorTest {};

// Shipped pan arrays: damage 3000,3500,4000,3000,12000,12000,5000;
// XZ 2000,2500,3000,2000,10000,9000,5000; Y 1000,1500,1500,1000,10000,8000,3000.
TEST_F(GDUtilsTest, DamageAndForcesFollowTheAttackerAgainstAPan) {
  // The attacker's family minus one indexes the arrays, in ten-thousandths. For 301 that is index
  // 2: damage 100 x 0.4 = 40, XZ 400 x 0.3 = 120, Y 100 x 0.15 = 15. Families 0 and 8 lie outside
  // the seven entries and leave the values unchanged.
  struct Case {
    int atk;
    float factor;
    int atkW, defW;
    int damage;
    float xz, y;  // from forces 400 / 100
  } cases[] = {
      {100, 1.5f, 301, 101, 150, 400, 100},     // no pan: atk x factor
      {99, 0.5f, 301, 101, 49, 400, 100},       // 49.5 truncated
      {100, 1.f, 301, 701, 40, 120, 15},        // shovel: index 2 of each array
      {100, 1.f, 101, 701, 30, 80, 10},         // fist: index 0
      {100, 1.f, 501, 701, 120, 400, 100},      // watermelon breaks through
      {100, 1.f, 0, 701, 100, 400, 100},        // unknown attacker: factor 1
      {100, 1.f, 801, 701, 100, 400, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.atkW) + " vs " + std::to_string(c.defW));
    EXPECT_EQ(GDUtils::CalcDamage(c.atk, c.factor, c.atkW, c.defW), c.damage);
    EXPECT_FLOAT_EQ(GDUtils::CalcXZForce(400, c.factor, c.atkW, c.defW), c.xz);
    EXPECT_FLOAT_EQ(GDUtils::CalcYForce(100, c.factor, c.atkW, c.defW), c.y);
    // The same call with a very different factor must give the same force.
    EXPECT_FLOAT_EQ(GDUtils::CalcXZForce(400, 7.f, c.atkW, c.defW), c.xz) << "atkFactor must not enter forces";
  }
}

TEST_F(GDUtilsTest, HitAnimationShowsAPanBlock) {
  // A pan turns fist and shovel hits into "move" for either side, but families 5 and 6 break
  // through. Without a block the master shows "behit1" and others "behit2".
  struct Case {
    bool defIsMaster;
    int atkW, defW;
    const char* anim;
  } cases[] = {
      {true, 301, 701, "move"},   {true, 601, 701, "behit1"}, {true, 501, 701, "behit1"},
      {false, 301, 201, "behit2"}, {false, 101, 701, "move"},  {true, 101, 101, "behit1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GDUtils::GetBeHitAniName(c.defIsMaster, c.atkW, c.defW), c.anim) << c.atkW << " vs " << c.defW;
}

TEST_F(GDUtilsTest, CriticalBonusRoundsHalvesToEven) {
  bool crit = false;
  // The bonus is rounded on its own and then added: 31 x 0.5 = 15.5 becomes 16, and 31 + 16 = 47.
  // Plain rounding up would turn the 33 below into 50.
  EXPECT_EQ(GDUtils::RollCrit(31, 10000, 5000, crit), 47);  // 15.5 -> 16
  EXPECT_TRUE(crit);
  EXPECT_EQ(GDUtils::RollCrit(33, 10000, 5000, crit), 49);  // 16.5 -> 16
  // The flag is still true from the roll before, so this also shows that a miss resets it.
  EXPECT_EQ(GDUtils::RollCrit(33, 0, 5000, crit), 33);
  EXPECT_FALSE(crit);
  // A certain crit with no bonus doesn't count as a crit.
  EXPECT_EQ(GDUtils::RollCrit(33, 10000, 0, crit), 33);
  EXPECT_FALSE(crit);
  // A 30 % chance crits about 30 % of the time.
  eng::Random::Seed(7);
  int crits = 0;
  for (int i = 0; i < 10000; ++i) {
    GDUtils::RollCrit(10, 3000, 10000, crit);
    crits += crit;
  }
  // The spread of 10000 such rolls is about 46, so 200 is more than four times that, and the seed
  // keeps the count fixed.
  EXPECT_NEAR(crits, 3000, 200);
}

TEST_F(GDUtilsTest, KnockBackIsHorizontalBlowPlusLift) {
  // Height goes before the direction is normalised: (3, 4, 0) becomes (1, 0, 0), so the full 500
  // lands on x. Normalising first would leave 300.
  eng::Vec3 v = GDUtils::KnockBackVector({3, 4, 0}, 500, 100);  // the blow's own height is dropped
  EXPECT_NEAR(v.x, 500, 1e-3);
  EXPECT_NEAR(v.y, 100, 1e-3);
  EXPECT_NEAR(v.z, 0, 1e-3);
  v = GDUtils::KnockBackVector({0, 0, 0}, 500, 100);  // no direction: straight up, no NaN
  EXPECT_EQ(v, eng::Vec3(0, 100, 0));
  // A purely vertical blow has no horizontal part left and must take the same path as a zero
  // direction.
  v = GDUtils::KnockBackVector({0, 2, 0}, 500, 100);
  EXPECT_EQ(v, eng::Vec3(0, 100, 0));
}

TEST_F(GDUtilsTest, DurationTexts) {
  // The worded text leaves out parts that are zero, so 0 seconds gives an empty string. The
  // numeric text keeps all three, and hours run past 24: 360000 / 3600 = 100.
  struct Case {
    int s;
    const char* text;
    const char* num;
  } cases[] = {
      {3725, "1小时2分钟5秒", "01:02:05"}, {120, "2分钟", "00:02:00"}, {3600, "1小时", "01:00:00"},
      {0, "", "00:00:00"},                 {59, "59秒", "00:00:59"},   {360000, "100小时", "100:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GDUtils::SecondsToStr(c.s), c.text);
    EXPECT_EQ(GDUtils::SecondsToNumStr(c.s), c.num);
  }
  int h, m, s;
  GDUtils::SecondsToHMS(3725, h, m, s);
  // Packs the three results into one number: 1, 2 and 5 give 10205.
  EXPECT_EQ(h * 10000 + m * 100 + s, 10205);
}

TEST_F(GDUtilsTest, RecommendedWeaponComesFromTheChapterLevel) {
  auto* player = MakeActor(game::ActorType::Master, {0, 0, 0});
  // The current weapon is read from the mode's master, so the link has to exist before the first
  // check.
  Mode->MasterActor = eng::Ref<game::ActorRoot>(player);
  const auto* cat = game::CfgMgr::GetInstance()->GetCategory<game::PveLevelCfgCategory>();
  ASSERT_NE(cat, nullptr);
  const game::PveLevelCfgEntry* withRec = nullptr;
  const game::PveLevelCfgEntry* without = nullptr;
  for (const auto& row : cat->GetAll()) {
    if (row.RecommendWeapon != 0 && !withRec) withRec = &row;
    if (row.RecommendWeapon == 0 && !without) without = &row;
  }
  ASSERT_NE(withRec, nullptr);
  int rec = -1;
  // Row ids are chapter x 1000 + level, so division and remainder give back the two values the
  // lookup starts from.
  Mode->PveIdValue = withRec->Id / 1000;
  Mode->LevelValue = withRec->Id % 1000;
  player->CurWeaponId = withRec->RecommendWeapon;
  EXPECT_TRUE(GDUtils::IsUsingRecommendedWeapon(rec));
  EXPECT_EQ(rec, withRec->RecommendWeapon);
  // Picks a weapon that is sure to differ from the recommended one.
  player->CurWeaponId = withRec->RecommendWeapon == 101 ? 201 : 101;
  EXPECT_FALSE(GDUtils::IsUsingRecommendedWeapon(rec));
  // A level without a recommendation accepts whatever is held and reports that weapon. The check
  // is skipped if no such row is shipped.
  if (without) {
    Mode->PveIdValue = without->Id / 1000;
    Mode->LevelValue = without->Id % 1000;
    EXPECT_TRUE(GDUtils::IsUsingRecommendedWeapon(rec));
    EXPECT_EQ(rec, player->CurWeaponId);
  }
  Mode->LevelValue = 999;  // no such level
  EXPECT_FALSE(GDUtils::IsUsingRecommendedWeapon(rec));
  // The result is overwritten with 0, so a value from an earlier call can't linger.
  EXPECT_EQ(rec, 0);
  // With the controller gone the helper must answer false and not reach for the destroyed object.
  eng::World::DestroyImmediate(Mode->GetGameObject());
  EXPECT_FALSE(GDUtils::IsUsingRecommendedWeapon(rec));
}

TEST_F(GDUtilsTest, WeaponSwitchFlagIsStored) {
  // The flag is stored in Prefs, so one left by an earlier test would spoil the first check.
  eng::Prefs::DeleteKey(GDUtils::C_HasSwitchedWeaponKey);
  EXPECT_FALSE(GDUtils::HasSwitchedWeaponInBattle());
  GDUtils::SwitchWeaponInBattle();
  EXPECT_TRUE(GDUtils::HasSwitchedWeaponInBattle());
  EXPECT_EQ(eng::Prefs::GetInt(GDUtils::C_HasSwitchedWeaponKey), 1);
}

}  // namespace
