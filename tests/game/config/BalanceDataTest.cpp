/*
 * Loads the shipped tables through the config manager and checks how rows relate, both within one
 * table and across several. Some checks compare neighbouring rows for growth, others build an id
 * from another row's id and require that the matching row exists. ASSERT is used where later lines
 * need enough rows or a present row to go on, and EXPECT lets the remaining checks run after a
 * failure.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "CfgTestSupport.h"
#include "game/config/ActorCfgCategory.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/BuffFactorCfgCategory.h"
#include "game/config/CfgMgr.h"
#include "game/config/LevelCfgCategory.h"
#include "game/config/NPCCfgCategory.h"
#include "game/config/PveBossCfgCategory.h"
#include "game/config/PveBuffFactorCfgCategory.h"
#include "game/config/PveCfgCategory.h"
#include "game/config/PveLevelCfgCategory.h"
#include "game/config/SkinCfgCategory.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/config/WeaponLvCfgCategory.h"

using namespace game;
using cfgtest::CfgTest;

// The shape the game's progression relies on; the numbers themselves are
// reasoned out in assets/tables/README.md.
TEST_F(CfgTest, ShippedBalanceDataHasTheProgressionShape) {
  CfgMgr* mgr = CfgMgr::GetInstance();
  mgr->LoadAllCfgSync(nullptr);

  const auto& actors = mgr->GetCategory<ActorCfgCategory>()->GetAll();
  ASSERT_GE(actors.size(), 30u);
  // Neighbours are compared in listed order, so the rows must be listed from the lowest level up.
  // The last row's coin cost is left out of the growth check.
  for (size_t i = 1; i < actors.size(); ++i) {
    EXPECT_GT(actors[i].MaxHp, actors[i - 1].MaxHp);
    EXPECT_GE(actors[i].Atk, actors[i - 1].Atk);
    if (i + 1 < actors.size()) {
      EXPECT_GT(actors[i].UpLvCoinCnt, actors[i - 1].UpLvCoinCnt);
    }
  }

  const auto* levels = mgr->GetCategory<WeaponLvCfgCategory>();
  for (const auto& w : mgr->GetCategory<WeaponCfgCategory>()->GetAll()) {
    EXPECT_FALSE(w.Name.empty());
    for (int lv = 2; lv <= 50; ++lv) {
      // Level rows are found by weapon id times 1000 plus level: weapon 101 at level 2 compares
      // rows 101002 and 101001. The ASSERT below must come before both pointers are read.
      const auto* cur = levels->TryGet(w.Id * 1000 + lv);
      const auto* prev = levels->TryGet(w.Id * 1000 + lv - 1);
      ASSERT_TRUE(cur && prev) << w.Id << " level " << lv;
      EXPECT_GE(cur->Atk, prev->Atk);
      if (lv < 50) {
        EXPECT_GT(cur->UpNeedCoin, prev->UpNeedCoin) << w.Id << " level " << lv;
      }
    }
  }
  int winLevelWeapons = 0;
  for (const auto& w : mgr->GetCategory<WeaponCfgCategory>()->GetAll())
    if (w.UnlockType == WeaponUnlockType::WinLevel) ++winLevelWeapons;
  EXPECT_GE(winLevelWeapons, 1);

  EXPECT_GE(mgr->GetCategory<SkinCfgCategory>()->GetEntryCnt(), 4);
  std::set<int> duckGroups;
  // Integer division groups the ids by thousands, so 1001 and 1002 both count as group 1.
  for (const auto& n : mgr->GetCategory<NPCCfgCategory>()->GetAll()) duckGroups.insert(n.Id / 1000);
  EXPECT_GE(duckGroups.size(), 4u);

  const auto* pveLevels = mgr->GetCategory<PveLevelCfgCategory>();
  const auto* pveFactors = mgr->GetCategory<PveBuffFactorCfgCategory>();
  const auto& chapters = mgr->GetCategory<PveCfgCategory>()->GetAll();
  ASSERT_GE(chapters.size(), 10u);
  for (const auto& c : chapters) {
    // Counts levels upward from 1 and stops at the first gap: with rows 101001, 101002 and 101004,
    // chapter 101 would count 2.
    int n = 0;
    while (pveLevels->TryGet(c.Id * 1000 + n + 1)) ++n;
    EXPECT_GE(n, 5) << c.Id;
    EXPECT_LE(n, 10) << c.Id;
    // Factor rows are numbered one below their level, so level 1 of chapter 101 needs row 101000.
    for (int lv = 1; lv <= n; ++lv) EXPECT_NE(pveFactors->TryGet(c.Id * 1000 + lv - 1), nullptr) << c.Id << " " << lv;
    EXPECT_NE(mgr->GetEntry<PveBossCfgEntry>(c.Id), nullptr);
    EXPECT_GT(c.FirstWinCoinCnt, c.NormalWinCoinCnt);
    EXPECT_GT(c.NormalWinCoinCnt, 0);
    EXPECT_GT(c.RescueTaskSeconds, 0);
    EXPECT_GT(c.RescueTaskRewardCoin, 0);
  }

  const auto& waves = mgr->GetCategory<LevelCfgCategory>()->GetAll();
  ASSERT_GE(waves.size(), 60u);
  auto ducks = [](const LevelCfgEntry& w) { return w.NPC1Cnt + w.NPC2Cnt + w.NPC3Cnt + w.NPC4Cnt; };
  // Only the first and last waves are compared, so a dip in between passes.
  EXPECT_GT(ducks(waves.back()), ducks(waves.front()));
  EXPECT_GT(waves.back().AttrFactor, waves.front().AttrFactor);
  for (const auto& w : waves) EXPECT_NE(mgr->GetEntry<BuffFactorCfgEntry>(w.Id - 1), nullptr) << w.Id;

  std::map<BuffType, int> strengths;
  for (const auto& b : mgr->GetCategory<BuffCfgCategory>()->GetAll()) strengths[b.BType]++;
  // A kind with no rows reads as 0 from the map and fails here like one with too few.
  for (int k = 1; k <= 8; ++k) EXPECT_GE(strengths[static_cast<BuffType>(k)], 2) << "buff kind " << k;
}
