/*
 * Checks the comparison of the player's held weapon with the one the current chapter level
 * recommends, and the stored flag for having switched weapons in battle. The first test takes its
 * rows from the loaded level table, so it holds whatever ids the table carries. The mode supplies
 * chapter, level and player, and the answer comes back twice: as the return value and through the
 * out parameter.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "game/actors/ActorFixture.h"
#include "game/config/PveLevelCfgCategory.h"
#include "game/modes/chapter/RecommendedWeapon.h"

namespace {

using game::RecommendedWeapon;

class RecommendedWeaponTest : public actortest::ActorTest {};

TEST_F(RecommendedWeaponTest, RecommendedWeaponComesFromTheChapterLevel) {
  auto* player = MakeActor(game::ActorType::Master, {0, 0, 0});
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
  // A row id is chapter times 1000 plus level: 3005 splits into chapter 3, level 5.
  Mode->PveIdValue = withRec->Id / 1000;
  Mode->LevelValue = withRec->Id % 1000;
  player->CurWeaponId = withRec->RecommendWeapon;
  EXPECT_TRUE(RecommendedWeapon::IsUsingRecommendedWeapon(rec));
  EXPECT_EQ(rec, withRec->RecommendWeapon);
  // Picks an id that differs from the recommended one, even when that is 101.
  player->CurWeaponId = withRec->RecommendWeapon == 101 ? 201 : 101;
  EXPECT_FALSE(RecommendedWeapon::IsUsingRecommendedWeapon(rec));
  if (without) {
    Mode->PveIdValue = without->Id / 1000;
    Mode->LevelValue = without->Id % 1000;
    // Without a recommendation, the held weapon counts as the recommended one and its id is
    // reported.
    EXPECT_TRUE(RecommendedWeapon::IsUsingRecommendedWeapon(rec));
    EXPECT_EQ(rec, player->CurWeaponId);
  }
  Mode->LevelValue = 999;  // no such level
  EXPECT_FALSE(RecommendedWeapon::IsUsingRecommendedWeapon(rec));
  EXPECT_EQ(rec, 0);
  eng::World::DestroyImmediate(Mode->GetGameObject());
  EXPECT_FALSE(RecommendedWeapon::IsUsingRecommendedWeapon(rec));
}

TEST_F(RecommendedWeaponTest, WeaponSwitchFlagIsStored) {
  eng::Prefs::DeleteKey(RecommendedWeapon::C_HasSwitchedWeaponKey);
  EXPECT_FALSE(RecommendedWeapon::HasSwitchedWeaponInBattle());
  RecommendedWeapon::SwitchWeaponInBattle();
  EXPECT_TRUE(RecommendedWeapon::HasSwitchedWeaponInBattle());
  EXPECT_EQ(eng::Prefs::GetInt(RecommendedWeapon::C_HasSwitchedWeaponKey), 1);
}

}  // namespace
