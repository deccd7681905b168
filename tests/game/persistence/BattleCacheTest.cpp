/*
 * Tests the snapshot of an endless run and the decision whether a launch starts the first chapter.
 * Battle() gathers records in memory and writes them as JSON under "CacheStorage"; LoadCache reads
 * that text back after a restart. The launch decision combines the battle count from Data() with
 * the cached run from Pve(), so both stores must be loaded before it is asked.
 */
#include "game/persistence/FirstLaunch.h"
#include "game/persistence/PersistenceFixture.h"

using dbtest::PersistenceTest;
using game::BuffType;

TEST_F(PersistenceTest, EndlessSnapshotKeepsBuffsInOrderWithTheLastMasterRecord) {
  Battle().RecordMaster(100, 101, 1, 1);
  Battle().RecordSelBuff(21, 1, BuffType::AddMaxHp, 50, 0);
  Battle().RecordMaster(90, 201, 1, 2);
  Battle().RecordSelBuff(22, 2, BuffType::GotCoin, 10, 0);
  // The pause writes the snapshot. The second master record has replaced the first, while the two
  // buffs have both been kept in the order they were chosen.
  SendPause(true);
  EXPECT_EQ(Stored("CacheStorage"),
            R"({"BuffSelInfoList":[{"SelBuffId":21,"SelMult":1,"SelBuffBInt":50,"SelBuffBInt2":0,"SelBType":3},)"
            R"({"SelBuffId":22,"SelMult":2,"SelBuffBInt":10,"SelBuffBInt2":0,"SelBType":6}],)"
            R"("MasterCurWeaponId":201,"MasterCurHp":90,"MasterCurLevel":1,"CurBattleLevelId":2})");
  Battle().RecordWeapon(301);  // saves at once
  EXPECT_NE(Stored("CacheStorage").find(R"("MasterCurWeaponId":301)"), std::string::npos);
}

TEST_F(PersistenceTest, EndlessCleanCacheThenANewSnapshotStartsFromZero) {
  Battle().RecordMaster(100, 201, 2, 5);
  Battle().CleanCache();
  EXPECT_EQ(Battle().GetCacheStorage(), nullptr);
  // Cleaning leaves an empty text under the key, which LoadCache later treats as no snapshot.
  EXPECT_EQ(Stored("CacheStorage"), "");
  Battle().Dump();  // nothing to write
  EXPECT_EQ(Stored("CacheStorage"), "");

  // The first record after cleaning creates a fresh snapshot, so the health, weapon and level
  // recorded above must not show up in it.
  Battle().RecordSelBuff(21, 1, BuffType::AddAtk, 5, 0);
  const game::CacheStorage* c = Battle().GetCacheStorage();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->BuffSelInfoList.size(), 1u);
  EXPECT_EQ(c->MasterCurHp, 0);
  EXPECT_EQ(c->MasterCurWeaponId, 0);
  EXPECT_EQ(c->CurBattleLevelId, 0);
}

TEST_F(PersistenceTest, EndlessLoadCacheReadsOrRejectsTheStoredText) {
  const std::string parseError = "------Load LoadCache Error----EX------>";
  struct Case {
    const char* Name;
    std::string Text;
    bool HasSnapshot;
    // Expected starts of the error lines, in order.
    std::vector<std::string> Errors;
  };
  // The second entry is used again by index after the loop, so keep the snapshot case there.
  const Case cases[] = {
      {"missing", "", false, {"------Load LoadCache Empty------>"}},
      {"snapshot", R"({"MasterCurHp":7,"CurBattleLevelId":3,"BuffSelInfoList":[{"SelBuffId":1}]})", true, {}},
      {"broken", R"({"MasterCurHp":)", false, {parseError, parseError + R"({"MasterCurHp":)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A restart drops the snapshot that the previous case may have left in memory.
    Restart();
    Store("CacheStorage", c.Text);
    eng::LogCapture log;
    Battle().LoadCache();
    EXPECT_EQ(Battle().GetCacheStorage() != nullptr, c.HasSnapshot);
    auto errors = Errors(log);
    ASSERT_EQ(errors.size(), c.Errors.size());
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.Errors[i], 0), 0u) << errors[i];
    // Just the broken text logs two lines. The first is compared by its start alone, while the
    // second has to quote the stored text in full.
    if (errors.size() == 2) {
      EXPECT_EQ(errors[1], c.Errors[1]);
    }
  }
  // The snapshot case read its numbers.
  Restart();
  Store("CacheStorage", cases[1].Text);
  Battle().LoadCache();
  ASSERT_NE(Battle().GetCacheStorage(), nullptr);
  EXPECT_EQ(Battle().GetCacheStorage()->CurBattleLevelId, 3);
  EXPECT_EQ(Battle().GetCacheStorage()->BuffSelInfoList.at(0).SelBuffId, 1);
}

TEST_F(PersistenceTest, FirstLaunchDecision) {
  struct Case {
    int BattledCnt;
    bool Cached;
    bool FirstChapter;
  };
  // The first chapter starts when no battle has been counted and no run is cached; either one is
  // enough to prevent it.
  const Case cases[] = {{0, false, true}, {1, false, false}, {0, true, false}, {3, true, false}};
  for (const auto& c : cases)
    EXPECT_EQ(game::ShouldStartFirstChapter(c.BattledCnt, c.Cached), c.FirstChapter)
        << c.BattledCnt << " " << c.Cached;

  // Over the stores, launch after launch.
  auto boot = [&] {
    // Logging is captured because loading an empty store reports errors.
    Restart();
    eng::LogCapture log;
    Data().Load();
    Pve().Load();
    return game::ShouldStartFirstChapter();
  };
  EXPECT_TRUE(boot());  // empty store
  Pve().RecordMaster(50, 101, 1, 2, 101);
  EXPECT_FALSE(boot());  // a cached run, no battle counted
  // With the run gone and the count still 0, the next launch is a first launch again.
  Pve().CleanCache();
  EXPECT_TRUE(boot());
  Data().SetBattledCnt(1);
  // Setting the count does not save by itself. The coin change writes the whole profile, which
  // carries the count over to the next launch.
  Data().ChangeOwnCoin(10);
  EXPECT_FALSE(boot());
}
