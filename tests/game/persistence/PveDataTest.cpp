/*
 * Covers the chapter store, which keeps two records under separate keys: the run in progress and
 * the history of chapters. The run does not exist until something is recorded in it, and cleaning
 * it makes it absent again; the history grows when a chapter is looked up or recorded. Some
 * recorders write at once, while others stay in memory until the next save of their record or an
 * app pause. The last test feeds damaged texts to Load and compares the repaired result, the log
 * lines and the copies kept aside.
 */
#include <algorithm>

#include "game/persistence/PersistenceFixture.h"

using dbtest::PersistenceTest;
using game::BuffType;

namespace {

std::string HistoryText(const game::PveDataStorage* s) {
  if (!s) return "<none>";
  std::string out;
  for (const auto& i : s->PveInfoList)
    out += std::to_string(i.PveId) + (i.IsFinished ? "+" : "-") + std::to_string(i.HisMaxLvId) + " ";
  return out;
}

}  // namespace

TEST_F(PersistenceTest, PveFirstLaunchHasNoRunAndAnEmptyHistory) {
  eng::LogCapture log;
  Pve().Load();
  // The order matters too: Load reports the run before the history.
  EXPECT_EQ(Errors(log), (std::vector<std::string>{"------Load PveCacheStorage Empty------>",
                                                   "------Load PveDataStorage Empty------>"}));
  EXPECT_EQ(Pve().GetCacheStorage(), nullptr);
  // With no run, the check has to answer false without creating one.
  EXPECT_FALSE(Pve().CheckTryWeaponIdAdFlag(201));
  EXPECT_FALSE(Pve().CheckPveIsFinished(101));
  // The entry for 101 comes from the finished check just above, which appends the chapter it was
  // asked about.
  EXPECT_EQ(HistoryText(Pve().GetDataStorage()), "101-0 ");
  EXPECT_FALSE(eng::Prefs::HasKey("PveDataStorage"));  // appended, not saved
  EXPECT_FALSE(eng::Prefs::HasKey("PveCacheStorage"));
}

TEST_F(PersistenceTest, RunCacheIsCreatedByRecordsAndSavedByTheSavingOnes) {
  Pve().RecordBoss(900, 102);  // creates the cache, does not save
  EXPECT_NE(Pve().GetCacheStorage(), nullptr);
  EXPECT_FALSE(eng::Prefs::HasKey("PveCacheStorage"));

  Pve().RecordMaster(80, 201, 3, 4, 102);
  // The boss health of 900 recorded earlier was waiting in memory and goes out with this save,
  // because the run is written whole.
  EXPECT_EQ(Stored("PveCacheStorage"),
            R"({"BuffSelInfoList":[],"MasterCurWeaponId":201,"MasterCurHp":80,"MasterCurLevel":3,)"
            R"("CurBattleLevelId":4,"PveId":102,"BossCurHp":900,"TryWeaponIdAdFlagList":[]})");

  Pve().RecordSelBuff(11, 1, BuffType::AddAtk, 30, 0);
  Pve().RecordSelBuff(17, 2, BuffType::SuckBlood, 5, 20);
  EXPECT_EQ(Stored("PveCacheStorage").find("\"SelBuffId\":11"), std::string::npos);  // buffs wait for a save
  SendPause(true);
  EXPECT_NE(Stored("PveCacheStorage")
                .find(R"("BuffSelInfoList":[{"SelBuffId":11,"SelMult":1,"SelBuffBInt":30,"SelBuffBInt2":0,"SelBType":1},)"
                      R"({"SelBuffId":17,"SelMult":2,"SelBuffBInt":5,"SelBuffBInt2":20,"SelBType":7}])"),
            std::string::npos);

  Pve().RecordTryWeaponIdAdFlag(501);
  // Recording the same weapon twice must leave one entry, as the stored list [501] shows.
  Pve().RecordTryWeaponIdAdFlag(501);
  EXPECT_TRUE(Pve().CheckTryWeaponIdAdFlag(501));
  EXPECT_FALSE(Pve().CheckTryWeaponIdAdFlag(601));
  EXPECT_NE(Stored("PveCacheStorage").find(R"("TryWeaponIdAdFlagList":[501]})"), std::string::npos);

  Pve().RecordWeapon(301);
  EXPECT_NE(Stored("PveCacheStorage").find(R"("MasterCurWeaponId":301)"), std::string::npos);

  // The whole run comes back at the next launch.
  Restart();
  eng::LogCapture log;
  // Nothing in this run needs a repair: 301 is a known weapon and chapter 102 has a row for level
  // 4. The fixture loads no BuffCfg, and the buffs come back as they were stored.
  Pve().Load();
  const game::PveCacheStorage* c = Pve().GetCacheStorage();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->BuffSelInfoList.size(), 2u);
  EXPECT_EQ(c->BuffSelInfoList[1].SelBType, BuffType::SuckBlood);
  EXPECT_EQ(c->MasterCurWeaponId, 301);
  EXPECT_EQ(c->CurBattleLevelId, 4);
  EXPECT_EQ(c->BossCurHp, 900);
  EXPECT_TRUE(Pve().CheckTryWeaponIdAdFlag(501));
}

TEST_F(PersistenceTest, BuffRecordedFirstStartsACacheWithTheBuffOnly) {
  Pve().RecordSelBuff(11, 1, BuffType::Crit, 10, 20);
  const game::PveCacheStorage* c = Pve().GetCacheStorage();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->BuffSelInfoList.size(), 1u);
  // A buff record carries no chapter, so the new run keeps PveId 0 until a later record supplies
  // one.
  EXPECT_EQ(c->PveId, 0);
  EXPECT_FALSE(Pve().CheckTryWeaponIdAdFlag(0));
}

TEST_F(PersistenceTest, CleanCacheEmptiesTheStoredRunAtOnce) {
  // Puts a history on disk first, to show that cleaning the run leaves it alone.
  Pve().OnPveFinished(101);
  Pve().RecordMaster(80, 201, 3, 4, 101);
  Pve().CleanCache();
  EXPECT_EQ(Pve().GetCacheStorage(), nullptr);
  EXPECT_EQ(Stored("PveCacheStorage"), "");
  Pve().Dump();  // with no run, the stored run stays empty
  EXPECT_EQ(Stored("PveCacheStorage"), "");

  Restart();
  eng::LogCapture log;
  Pve().Load();
  EXPECT_EQ(Pve().GetCacheStorage(), nullptr);
  // An emptied run is reported like one that was never stored. The single line also shows that the
  // history loaded without complaint.
  EXPECT_EQ(Errors(log), std::vector<std::string>{"------Load PveCacheStorage Empty------>"});
  EXPECT_TRUE(Pve().CheckPveIsFinished(101));  // the history was kept
}

TEST_F(PersistenceTest, HistoryRecordsKeepTheHighestLevel) {
  Pve().RecordPveHisMaxLvId(101, 5);
  // Level 3 comes after 5 and must not lower the record.
  Pve().RecordPveHisMaxLvId(101, 3);
  Pve().RecordPveHisMaxLvId(102, 2);  // no record yet: appended with the level
  EXPECT_EQ(Pve().GetPveHisMaxLvId(101), 5);
  EXPECT_EQ(Pve().GetPveHisMaxLvId(103), 0);  // appended
  EXPECT_EQ(HistoryText(Pve().GetDataStorage()), "101-5 102-2 103-0 ");
  EXPECT_FALSE(eng::Prefs::HasKey("PveDataStorage"));

  // Finishing a chapter saves the whole history, including the levels that were waiting. 102 keeps
  // its level 2 and gains the flag; 104 has no record, so it is appended as finished with level 0.
  Pve().OnPveFinished(102);
  Pve().OnPveFinished(104);
  EXPECT_EQ(Stored("PveDataStorage"),
            R"({"PveInfoList":[{"PveId":101,"IsFinished":false,"HisMaxLvId":5},)"
            R"({"PveId":102,"IsFinished":true,"HisMaxLvId":2},{"PveId":103,"IsFinished":false,"HisMaxLvId":0},)"
            R"({"PveId":104,"IsFinished":true,"HisMaxLvId":0}]})");
  EXPECT_FALSE(eng::Prefs::HasKey("PveCacheStorage"));  // no run: its entry is not touched

  game::BuildSwitches::SetDyRecordScreenVersionForTest(true);
  // 101 is stored as unfinished, so the answer comes from the switch and not from the history.
  EXPECT_TRUE(Pve().CheckPveIsFinished(101));
}

TEST_F(PersistenceTest, MaxLevelIdIsOneMoreThanTheConsecutiveLevels) {
  // Level ids are the chapter times 1000 plus the level. Chapter 101 has 101001 to 101010 without
  // a gap, so the result is 10 + 1; chapter 199 has no rows, which leaves 0 + 1.
  EXPECT_EQ(Pve().GetPveMaxLvId(101), 11);
  EXPECT_EQ(Pve().GetPveMaxLvId(102), 3);  // levels 1 and 2; 4 is after a gap
  EXPECT_EQ(Pve().GetPveMaxLvId(199), 1);
}

TEST_F(PersistenceTest, PveLoadRepairsMembersAndDropsUnreadableEntries) {
  auto tables = dbtest::DefaultTables();
  // The default tables have neither BuffCfg nor PveCfg. They are added here so that stored buffs
  // and chapters have rows to be checked against.
  tables["BuffCfg"] = R"({"_entryList":[{"Id":11,"BType":1},{"Id":17,"BType":7}]})";
  tables["PveCfg"] = R"({"_entryList":[{"Id":101},{"Id":102}]})";
  LoadTables(tables);
  // The Error prefix means the whole run was given up, and the Repaired ones that single members
  // were mended or dropped. An empty record counts as neither.
  const std::string cacheError = "------Load PveCacheStorage Error----EX------>";
  const std::string cacheFixed = "------Load PveCacheStorage Repaired------>";
  const std::string dataFixed = "------Load PveDataStorage Repaired------>";
  const std::string dataEmpty = "------Load PveDataStorage Empty------>";
  struct Case {
    const char* Name;
    std::string Cache, Data;
    bool HasCache;
    int CacheLevel, CacheWeapon;
    size_t Buffs;
    std::string History;
    std::vector<std::string> ErrorPrefixes;
  };
  // The highest level is left out on purpose; it reads as 0, hence "101+0 " in most cases.
  const std::string history = R"({"PveInfoList":[{"PveId":101,"IsFinished":true}]})";
  // Level 12 of chapter 101 comes back to 10, and level 3 of chapter 102 falls in a gap and goes
  // to 2. Of five buff entries three are dropped with a line each: kind 99, the unknown id 5 and
  // the string "x". In the history, level -4 becomes 0 and "yes" becomes unfinished, while the
  // level 2 beside it is kept.
  const Case cases[] = {
      {"both fine", R"({"MasterCurWeaponId":201,"CurBattleLevelId":6,"PveId":101})", history, true, 6, 201, 0,
       "101+0 ", {}},
      {"cache not json", "{oops", R"({"PveInfoList":[]})", false, 0, 0, 0, "", {cacheError, cacheError}},
      {"cache not an object", "[1]", history, false, 0, 0, 0, "101+0 ", {cacheError, cacheError}},
      {"history list of the wrong kind", R"({"MasterCurWeaponId":101,"PveId":101,"CurBattleLevelId":2})",
       R"({"PveInfoList":{"a":1}})", true, 2, 101, 0, "", {dataFixed}},
      {"cache list of the wrong kind", R"({"MasterCurWeaponId":301,"TryWeaponIdAdFlagList":["x"]})", "", true, 0, 301,
       0, "<none>", {cacheFixed, dataEmpty}},
      // Ids the tables do not have.
      {"weapon and level past the tables", R"({"MasterCurWeaponId":999,"CurBattleLevelId":12,"PveId":101})", history,
       true, 10, 101, 0, "101+0 ", {cacheFixed, cacheFixed}},
      {"level in a gap", R"({"MasterCurWeaponId":101,"CurBattleLevelId":3,"PveId":102})", history, true, 2, 101, 0,
       "101+0 ", {cacheFixed}},
      {"buffs of unknown ids or kinds",
       R"({"MasterCurWeaponId":101,"PveId":101,"CurBattleLevelId":1,"BuffSelInfoList":[{"SelBuffId":11,"SelBType":1},)"
       R"({"SelBuffId":17,"SelBType":99},{"SelBuffId":5,"SelBType":1},"x",{"SelBuffId":17,"SelBType":7}]})",
       history, true, 1, 101, 2, "101+0 ", {cacheFixed, cacheFixed, cacheFixed}},
      // The home scene discards a run of no chapter; it is not repaired first.
      {"run of no chapter", R"({"BuffSelInfoList":[{"SelBuffId":601,"SelBType":6}],"MasterCurWeaponId":0,"PveId":0})",
       history, true, 0, 0, 1, "101+0 ", {}},
      {"negative history level", R"({"MasterCurWeaponId":101,"PveId":101,"CurBattleLevelId":1})",
       R"({"PveInfoList":[{"PveId":101,"HisMaxLvId":-4},{"PveId":102,"IsFinished":"yes","HisMaxLvId":2}]})", true, 1,
       101, 0, "101-0 102-2 ", {dataFixed, dataFixed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    ASSERT_TRUE(eng::Prefs::DeleteAll());
    Store("PveCacheStorage", c.Cache);
    Store("PveDataStorage", c.Data);
    // Opened after the records are stored, so the lines counted below do not include anything
    // logged by the setup.
    eng::LogCapture log;
    Pve().Load();
    const game::PveCacheStorage* cache = Pve().GetCacheStorage();
    EXPECT_EQ(cache != nullptr, c.HasCache);
    // EXPECT_EQ does not stop the test, so the pointer is checked again before it is used.
    if (c.HasCache && cache) {
      EXPECT_EQ(cache->CurBattleLevelId, c.CacheLevel);
      EXPECT_EQ(cache->MasterCurWeaponId, c.CacheWeapon);
      EXPECT_EQ(cache->BuffSelInfoList.size(), c.Buffs);
    }
    EXPECT_EQ(HistoryText(Pve().GetDataStorage()), c.History);
    auto errors = Errors(log);
    ASSERT_EQ(errors.size(), c.ErrorPrefixes.size());
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.ErrorPrefixes[i], 0), 0u) << errors[i];
    // A discarded run logs two lines, and the second quotes the stored text in full. The size test
    // keeps the index valid for cases with fewer lines.
    if (c.ErrorPrefixes.size() >= 2 && c.ErrorPrefixes[1] == cacheError) {
      EXPECT_EQ(errors[1], cacheError + c.Cache);
    }
    EXPECT_EQ(Stored("PveCacheStorage"), c.Cache);  // Load never writes over a record
    EXPECT_EQ(Stored("PveDataStorage"), c.Data);
    auto changed = [&](const std::string& prefix) {
      return std::find(c.ErrorPrefixes.begin(), c.ErrorPrefixes.end(), prefix) != c.ErrorPrefixes.end();
    };
    // Both a discarded and a repaired run leave a copy of the old text. The history has its own
    // test below, because damage to one record must not produce a copy of the other.
    const bool cacheChanged = changed(cacheError) || changed(cacheFixed);
    EXPECT_EQ(DamagedCopies("PveCacheStorage"), cacheChanged ? std::vector<std::string>{c.Cache} : std::vector<std::string>{});
    EXPECT_EQ(DamagedCopies("PveDataStorage"), changed(dataFixed) ? std::vector<std::string>{c.Data} : std::vector<std::string>{});
  }
}
