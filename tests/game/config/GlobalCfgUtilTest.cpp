/*
 * Exercises the typed getters over the global table in three situations: a table holding one row,
 * no table loaded yet, and the shipped data. A key without a row, or a table not loaded, gives 0,
 * 0.f or a null array instead of failing. Tests that need rows call LoadAllCfgSync first, and a
 * test with its own data sets the resource root before that load.
 */
#include <gtest/gtest.h>

#include "CfgTestSupport.h"
#include "engine/core/Log.h"
#include "game/config/CfgMgr.h"
#include "game/config/GlobalCfgUtil.h"

using namespace game;
using cfgtest::CfgTest;

TEST_F(CfgTest, GlobalValuesFallBackWhenRowsAreMissing) {
  std::string root = cfgtest::CopyOfShippedRoot("cfg-global");
  // The single row, Id 102, is the one the RiviveMaxHpFactor lookups below reach; UserInitCoinCnt
  // and PanDamageFactor find no row and so show the fallbacks.
  cfgtest::WriteFile(cfgtest::fs::path(root) / "Cfgs" / "GlobalCfg.bytes",
                     cfgtest::Scrambled(R"({"_entryList":[{"Id":102,"FloatValue":0.25,"StrValue":"s","IntArray":[1,2]}]})"));
  eng::Resources::SetRoot(root);
  CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);

  EXPECT_EQ(GlobalCfgUtil::GetIntValue(GlobalCfgId::UserInitCoinCnt), 0);
  EXPECT_EQ(GlobalCfgUtil::GetFloatValue(GlobalCfgId::UserInitCoinCnt), 0.f);
  EXPECT_EQ(GlobalCfgUtil::GetStrValue(GlobalCfgId::UserInitCoinCnt), "");
  EXPECT_EQ(GlobalCfgUtil::GetIntArray(GlobalCfgId::PanDamageFactor), nullptr);

  EXPECT_FLOAT_EQ(GlobalCfgUtil::GetFloatValue(GlobalCfgId::RiviveMaxHpFactor), 0.25f);
  EXPECT_EQ(GlobalCfgUtil::GetStrValue(GlobalCfgId::RiviveMaxHpFactor), "s");
  ASSERT_NE(GlobalCfgUtil::GetIntArray(GlobalCfgId::RiviveMaxHpFactor), nullptr);
  EXPECT_EQ(GlobalCfgUtil::GetIntArray(GlobalCfgId::RiviveMaxHpFactor)->size(), 2u);
}

TEST_F(CfgTest, GlobalValuesBeforeLoadAreNeutralAndLogged) {
  eng::LogCapture log;
  EXPECT_EQ(GlobalCfgUtil::GetIntValue(GlobalCfgId::UserInitCoinCnt), 0);
  EXPECT_EQ(GlobalCfgUtil::GetIntArray(GlobalCfgId::PanDefXZForce), nullptr);
  EXPECT_TRUE(log.ContainsError("Get Config Entry Not Load GlobalCfgEntry"));
}

TEST_F(CfgTest, ShippedGlobalsHoldTheStartCoinsAndThePanArrays) {
  CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  EXPECT_GT(GlobalCfgUtil::GetIntValue(GlobalCfgId::UserInitCoinCnt), 0);
  EXPECT_GT(GlobalCfgUtil::GetFloatValue(GlobalCfgId::RiviveMaxHpFactor), 0.f);
  for (GlobalCfgId key : {GlobalCfgId::PanDamageFactor, GlobalCfgId::PanDefXZForce, GlobalCfgId::PanDefYForce}) {
    const auto* a = GlobalCfgUtil::GetIntArray(key);
    // ASSERT leaves the test on null, because the next line dereferences the pointer.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->size(), 7u);
  }
}
