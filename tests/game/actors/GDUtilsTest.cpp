/*
 * Checks the combat formulas of GDUtils by calling them directly with weapon ids and numbers,
 * without staging a fight. The fixture supplies the shipped configuration that the pan factors
 * come from. Only the critical roll uses the random generator, so it is seeded before the
 * frequency is measured.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "game/actors/ActorFixture.h"
#include "game/actors/GDUtils.h"

namespace {

using game::GDUtils;

class GDUtilsTest : public actortest::ActorTest {};

// Shipped pan arrays: damage 3000,3500,4000,3000,12000,12000,5000;
// XZ 2000,2500,3000,2000,10000,9000,5000; Y 1000,1500,1500,1000,10000,8000,3000.
TEST_F(GDUtilsTest, DamageAndForcesFollowTheAttackerAgainstAPan) {
  // The attacker's family picks the array index, hundreds minus one, and entries are
  // ten-thousandths. Weapon 301 takes index 2: damage 100 x 0.4 = 40, XZ 400 x 0.3 = 120, Y 100 x
  // 0.15 = 15. Ids 0 and 801 fall outside the seven entries and leave the values unchanged.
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
    EXPECT_FLOAT_EQ(GDUtils::CalcXZForce(400, 7.f, c.atkW, c.defW), c.xz) << "atkFactor must not enter forces";
  }
}

TEST_F(GDUtilsTest, HitAnimationShowsAPanBlock) {
  // A pan answers with "move" unless the weapon breaks through it, as 501 and 601 do. Otherwise
  // the master plays "behit1" and others "behit2".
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
  // Chance and bonus are in ten-thousandths, so 10000 is a certain crit and 5000 adds half the
  // damage.
  bool crit = false;
  EXPECT_EQ(GDUtils::RollCrit(31, 10000, 5000, crit), 47);  // 15.5 -> 16
  EXPECT_TRUE(crit);
  EXPECT_EQ(GDUtils::RollCrit(33, 10000, 5000, crit), 49);  // 16.5 -> 16
  EXPECT_EQ(GDUtils::RollCrit(33, 0, 5000, crit), 33);
  // The flag was true from the call before, so this shows that RollCrit clears it and callers may
  // reuse the variable.
  EXPECT_FALSE(crit);
  // Even a certain roll does not count as a crit when the bonus is zero.
  EXPECT_EQ(GDUtils::RollCrit(33, 10000, 0, crit), 33);
  EXPECT_FALSE(crit);
  // A 30 % chance crits about 30 % of the time.
  eng::Random::Seed(7);
  int crits = 0;
  for (int i = 0; i < 10000; ++i) {
    GDUtils::RollCrit(10, 3000, 10000, crit);
    crits += crit;
  }
  // The standard deviation is about 46, so 200 leaves more than four of them.
  EXPECT_NEAR(crits, 3000, 200);
}

TEST_F(GDUtilsTest, KnockBackIsHorizontalBlowPlusLift) {
  // Dropping the height before normalising gives the full 500 along x; normalising first would
  // leave 3/5 of it, 300.
  eng::Vec3 v = GDUtils::KnockBackVector({3, 4, 0}, 500, 100);  // the blow's own height is dropped
  EXPECT_NEAR(v.x, 500, 1e-3);
  EXPECT_NEAR(v.y, 100, 1e-3);
  EXPECT_NEAR(v.z, 0, 1e-3);
  v = GDUtils::KnockBackVector({0, 0, 0}, 500, 100);  // no direction: straight up, no NaN
  EXPECT_EQ(v, eng::Vec3(0, 100, 0));
  v = GDUtils::KnockBackVector({0, 2, 0}, 500, 100);
  EXPECT_EQ(v, eng::Vec3(0, 100, 0));
}

}  // namespace
