/*
 * Follows the player profile from its defaults through changes in memory to the JSON text stored
 * under one key, and back through Load, which repairs what it cannot use. The tests change the
 * profile through its store and read the raw text beside it, so memory and disk are checked
 * separately. Coin changes, real unlocks, focus loss, pause and quit write the profile, while
 * plain setters wait for the next of these. Restart stands for a new launch: whatever was not
 * written by then is gone.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>

#include "engine/core/World.h"
#include "game/persistence/PersistenceFixture.h"

using dbtest::PersistenceTest;
using game::DataStorage;
using game::WeaponInfo;

namespace {

// Shows ownership as + or -, so an owned 101 at level 1 and an unowned 201 at level 4 read "101+L1
// 201-L4 ". List order is kept, which lets one string comparison catch missing, doubled or
// reordered records.
std::string WeaponsText(const std::vector<WeaponInfo>& list) {
  std::string s;
  for (const auto& w : list)
    s += std::to_string(w.WeaponId) + (w.IsOwn ? "+" : "-") + "L" + std::to_string(w.Level) + " ";
  return s;
}

// One record for each WeaponCfg row of the fixture, with 101 owned from the start. The trailing
// space is part of the format.
constexpr const char* C_DefaultWeapons = "101+L1 201-L1 301-L1 ";

}  // namespace

TEST_F(PersistenceTest, FirstLaunchBuildsDefaultsAndStoresNothingUntilTheFirstSave) {
  eng::LogCapture log;
  Data().Load();
  EXPECT_EQ(Errors(log).size(), 1u);  // the empty-profile line

  const DataStorage* s = Data().GetStorage();
  ASSERT_NE(s, nullptr);
  // The amount is the IntValue of row 101 in the fixture's GlobalCfg.
  EXPECT_EQ(s->OwnCoinCnt, 200);
  EXPECT_EQ(WeaponsText(s->WeaponInfoList), C_DefaultWeapons);
  EXPECT_EQ(s->UsingWeaponId, 101);
  EXPECT_EQ(s->UsingActorId, 101);
  EXPECT_EQ(s->ActorLvId, 1);
  EXPECT_EQ(s->PlayerName, "Tuvelo");
  EXPECT_EQ(s->BattledCnt, 0);

  // Changes that do not save stay in memory.
  Data().SetBattledCnt(1);
  Data().SetPlayerName("小鸭");
  // Asking for the level of an unknown weapon has a side effect: it appends 901, not owned, at
  // level 1, and the stored text below contains it.
  Data().GetWeaponLv(901);
  Data().SetWeaponNewLv(201, 4);
  EXPECT_FALSE(eng::Prefs::HasKey("DataStorage"));

  // An offset of 0 leaves the total alone but still saves, so the changes that were waiting go out
  // with it.
  Data().ChangeOwnCoin(0);
  // Comparing the whole text fixes the member names and their order, which profiles already stored
  // depend on. It also shows that the name is written as plain UTF-8 and not as escapes.
  EXPECT_EQ(Stored("DataStorage"),
            R"({"UsingActorId":101,"ActorLvId":1,"UsingWeaponId":101,"WeaponInfoList":[)"
            R"({"WeaponId":101,"IsOwn":true,"Level":1},{"WeaponId":201,"IsOwn":false,"Level":4},)"
            R"({"WeaponId":301,"IsOwn":false,"Level":1},{"WeaponId":901,"IsOwn":false,"Level":1}],)"
            R"("PlayerName":"小鸭","HisMaxLevel":0,"HisMaxKill":0,"BattledCnt":1,"OwnCoinCnt":200})");
}

TEST_F(PersistenceTest, StartCoinsComeFromTheGlobalTableOrTheRecordingBuild) {
  auto tables = dbtest::DefaultTables();
  tables.erase("GlobalCfg");
  LoadTables(tables);
  {
    eng::LogCapture log;
    Data().Load();
  }
  // With no GlobalCfg there is no row to read the start coins from, and the profile begins with
  // none.
  EXPECT_EQ(Data().OwnCoinCnt(), 0);
  EXPECT_FALSE(Data().CheckIsOwnWeapon(301));

  // The switch has to be set before the next Load, because the start coins are chosen when the
  // defaults are built. Nothing was saved above, so that Load finds no profile again.
  game::BuildSwitches::SetDyRecordScreenVersionForTest(true);
  Restart();
  {
    eng::LogCapture log;
    Data().Load();
  }
  EXPECT_EQ(Data().OwnCoinCnt(), 100000);
  EXPECT_TRUE(Data().CheckIsOwnWeapon(301));
  // 999 has no WeaponCfg row; with the switch on, ownership is granted even to such an id.
  EXPECT_TRUE(Data().CheckIsOwnWeapon(999));
}

TEST_F(PersistenceTest, LoadRepairsStoredProfiles) {
  // A text that cannot be read as an object logs this prefix twice, and the second line ends with
  // the stored text.
  const std::string ex333 = "------Load Data Error----EX333333333------>";
  const std::string fixed = "------Load DataStorage Repaired------>";
  struct Case {
    const char* Name;
    std::string Text;
    int Coins;
    int HisMaxKill;
    int HisMaxLevel;
    std::string Weapons;
    std::string PlayerName;
    int UsingWeapon;
    std::vector<std::string> ErrorPrefixes;  // the error lines, in order
  };
  // e0 marks a stored JSON null, and e1 a weapon list that is empty or null. The list behind e1 is
  // refilled with the defaults without the record counting as damaged.
  const std::string e0 = "------Load Data Error00000----EX------>";
  const std::string e1 = "------Load Data Error11111----EX------>";
  // Missing members keep their defaults silently. A negative count becomes 0, but a value of the
  // wrong kind or beyond int falls back to the default, so "lots" and 99999999999 both give 200
  // coins. "damaged weapon records" logs four repairs: the name 7, the list entry 5, the level
  // "x", and the default weapon in use, 101, which this list does not own, so 201 takes its place.
  // "nothing owned" appends an owned 101 and puts it in use.
  const Case cases[] = {
      {"coins only", R"({"OwnCoinCnt":500})", 500, 0, 0, C_DefaultWeapons, "Tuvelo", 101, {}},
      {"empty weapon list", R"({"OwnCoinCnt":500,"WeaponInfoList":[],"HisMaxKill":3})", 500, 3, 0, C_DefaultWeapons,
       "Tuvelo", 101, {e1}},
      {"null weapon list", R"({"WeaponInfoList":null,"PlayerName":"A"})", 200, 0, 0, C_DefaultWeapons, "A", 101, {e1}},
      {"own weapon list replaces the default",
       R"({"UsingWeaponId":201,"WeaponInfoList":[{"WeaponId":201,"IsOwn":true,"Level":7},{"WeaponId":101}]})", 200, 0,
       0, "201+L7 101-L1 ", "Tuvelo", 201, {}},
      {"unknown members ignored", R"({"Gems":9,"HisMaxLevel":9})", 200, 0, 9, C_DefaultWeapons, "Tuvelo", 101, {}},
      {"negative counts", R"({"OwnCoinCnt":-50,"HisMaxKill":-1})", 0, 0, 0, C_DefaultWeapons, "Tuvelo", 101,
       {fixed, fixed}},
      {"json null", "null", 200, 0, 0, C_DefaultWeapons, "Tuvelo", 101, {e0}},
      {"not json", R"({"OwnCoinCnt":500,)", 200, 0, 0, C_DefaultWeapons, "Tuvelo", 101, {ex333, ex333}},
      {"array", "[1,2]", 200, 0, 0, C_DefaultWeapons, "Tuvelo", 101, {ex333, ex333}},
      // One damaged member costs only itself.
      {"wrong kind", R"({"OwnCoinCnt":"lots","HisMaxKill":4})", 200, 4, 0, C_DefaultWeapons, "Tuvelo", 101, {fixed}},
      {"out of range", R"({"OwnCoinCnt":99999999999,"PlayerName":"B"})", 200, 0, 0, C_DefaultWeapons, "B", 101,
       {fixed}},
      {"damaged weapon records", R"({"OwnCoinCnt":900,"PlayerName":7,"WeaponInfoList":[5,{"WeaponId":201,"IsOwn":true,"Level":"x"}]})",
       900, 0, 0, "201+L1 ", "Tuvelo", 201, {fixed, fixed, fixed, fixed}},
      // The weapon in use must be one of the table that is owned.
      {"weapon in use not in the table", R"({"UsingWeaponId":999,"OwnCoinCnt":40})", 40, 0, 0, C_DefaultWeapons,
       "Tuvelo", 101, {fixed}},
      {"weapon in use not owned",
       R"({"UsingWeaponId":301,"WeaponInfoList":[{"WeaponId":101,"IsOwn":true},{"WeaponId":301,"IsOwn":false,"Level":3}]})",
       200, 0, 0, "101+L1 301-L3 ", "Tuvelo", 101, {fixed}},
      {"nothing owned", R"({"UsingWeaponId":201,"WeaponInfoList":[{"WeaponId":201,"IsOwn":false}]})", 200, 0, 0,
       "201-L1 101+L1 ", "Tuvelo", 101, {fixed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Restart();
    // Also removes the copies kept aside by the previous case, which would otherwise show up in
    // the DamagedCopies check below.
    ASSERT_TRUE(eng::Prefs::DeleteAll());
    Store("DataStorage", c.Text);
    eng::LogCapture log;
    Data().Load();
    const DataStorage* s = Data().GetStorage();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->OwnCoinCnt, c.Coins);
    EXPECT_EQ(s->HisMaxKill, c.HisMaxKill);
    EXPECT_EQ(s->HisMaxLevel, c.HisMaxLevel);
    EXPECT_EQ(WeaponsText(s->WeaponInfoList), c.Weapons);
    EXPECT_EQ(s->PlayerName, c.PlayerName);
    EXPECT_EQ(s->UsingWeaponId, c.UsingWeapon);
    auto errors = Errors(log);
    // Has to be an ASSERT: the loop below indexes both lists with the same counter.
    ASSERT_EQ(errors.size(), c.ErrorPrefixes.size());
    // rfind with position 0 matches at the start alone, so this is a prefix test that leaves the
    // rest of the line free.
    for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.ErrorPrefixes[i], 0), 0u) << errors[i];
    if (!errors.empty() && c.ErrorPrefixes.back() != fixed) {  // the last line quotes the text
      EXPECT_EQ(errors.back(), c.ErrorPrefixes.back() + c.Text);
    }
    EXPECT_EQ(Stored("DataStorage"), c.Text);  // Load never writes over the record
    // A record that was repaired or replaced is kept aside before the next save.
    const bool changed = std::any_of(c.ErrorPrefixes.begin(), c.ErrorPrefixes.end(),
                                     [&](const std::string& p) { return p != e1; });
    EXPECT_EQ(DamagedCopies("DataStorage"), changed ? std::vector<std::string>{c.Text} : std::vector<std::string>{});
  }
}

TEST_F(PersistenceTest, ARepairedProfileIsKeptOnceAndTheRepairIsSaved) {
  Store("DataStorage", R"({"UsingWeaponId":999,"OwnCoinCnt":40})");
  for (int launch = 0; launch < 2; ++launch) {  // quit before any save: the same damage again
    Restart();
    eng::LogCapture log;
    Data().Load();
  }
  // Both launches meet the same damaged text, and one copy of it is kept.
  EXPECT_EQ(DamagedCopies("DataStorage").size(), 1u);
  // The first save after the repair replaces the damaged record: 40 + 10 gives the 50 coins
  // expected below, with 101 as the weapon in use. The next Load then has nothing to report.
  Data().ChangeOwnCoin(10);
  Restart();
  eng::LogCapture log;
  Data().Load();
  EXPECT_TRUE(Errors(log).empty());
  EXPECT_EQ(Data().UsingWeaponId(), 101);
  EXPECT_EQ(Data().OwnCoinCnt(), 50);
  EXPECT_EQ(DamagedCopies("DataStorage").size(), 1u);
}

TEST_F(PersistenceTest, ProfileRoundTripsAcrossALaunch) {
  {
    eng::LogCapture log;
    Data().Load();
  }
  // 301 is not owned yet, and the setter accepts it. Ownership is checked at Load, so without the
  // unlock below the next launch would go back to 101.
  Data().SetUsingWeaponId(301);
  Data().SetUsingActorLevel(7);
  // The quotes have to be escaped in the JSON text and come back unescaped.
  Data().SetPlayerName("鸭子\"王\"");
  Data().SetHisMaxLevel(12);
  Data().SetHisMaxKill(340);
  Data().SetBattledCnt(5);
  Data().SetWeaponNewLv(301, 9);
  Data().UnlockWeapon(301);  // saves
  Restart();
  eng::LogCapture log;
  Data().Load();
  EXPECT_TRUE(Errors(log).empty());
  EXPECT_EQ(Data().UsingWeaponId(), 301);
  EXPECT_EQ(Data().UsingActorLevel(), 7);
  EXPECT_EQ(Data().PlayerName(), "鸭子\"王\"");
  EXPECT_EQ(Data().HisMaxLevel(), 12);
  EXPECT_EQ(Data().HisMaxKill(), 340);
  EXPECT_EQ(Data().BattledCnt(), 5);
  // Level 9 survives because the fixture has no WeaponLvCfg rows to limit it.
  EXPECT_EQ(Data().GetWeaponLv(301), 9);
  EXPECT_TRUE(Data().CheckIsOwnWeapon(301));
}

TEST_F(PersistenceTest, ChangeOwnCoinFloorsAtZeroRaisesTheEventThenSaves) {
  struct Case {
    int Start, Offset, Expected;
  };
  // 300 - 500 stops at 0, and INT_MAX - 1 + 10 stops at INT_MAX, where a plain int addition would
  // overflow. Neighbouring cases need different Expected totals: the check below wants the new
  // total absent while the event runs, and a repeated total would still be stored from the case
  // before.
  const Case cases[] = {{300, -500, 0}, {300, 200, 500}, {300, -300, 0}, {INT_MAX - 1, 10, INT_MAX}};
  {
    eng::LogCapture log;
    Data().Load();
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Offset);
    Data().SetOwnCoinCnt(c.Start);
    std::vector<std::pair<int, int>> events;
    std::string storedDuringEvent;
    auto sub = Data().ChangeCoinCntEvent.Subscribe([&](int offset, int total) {
      events.push_back({offset, total});
      // Reads the store from inside the callback, which catches what is on disk while subscribers
      // run.
      storedDuringEvent = Stored("DataStorage");
    });
    Data().ChangeOwnCoin(c.Offset);
    // Ends the subscription, because the callback refers to locals of this iteration.
    sub.Reset();
    EXPECT_EQ(Data().OwnCoinCnt(), c.Expected);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(c.Offset, c.Expected));  // the offset as asked
    // OwnCoinCnt is the last member, so the closing brace marks the end of the number. Without it,
    // a search for 0 coins would rely on nothing following the digit, and 50 would match 500.
    const std::string coinsMember = "\"OwnCoinCnt\":" + std::to_string(c.Expected) + "}";
    EXPECT_EQ(storedDuringEvent.find(coinsMember), std::string::npos) << "saved before the subscribers ran";
    EXPECT_NE(Stored("DataStorage").find(coinsMember), std::string::npos);
  }
}

TEST_F(PersistenceTest, WeaponRecordsWithAndWithoutRows) {
  {
    eng::LogCapture log;
    Data().Load();
  }
  EXPECT_FALSE(Data().UnlockWeapon(101));  // owned already: no save
  EXPECT_FALSE(eng::Prefs::HasKey("DataStorage"));

  EXPECT_TRUE(Data().UnlockWeapon(201));
  EXPECT_NE(Stored("DataStorage").find(R"({"WeaponId":201,"IsOwn":true,"Level":1})"), std::string::npos);
  EXPECT_TRUE(Data().UnlockWeapon(901));  // no record: appended owned at level 1, saved
  EXPECT_NE(Stored("DataStorage").find(R"({"WeaponId":901,"IsOwn":true,"Level":1})"), std::string::npos);

  EXPECT_EQ(Data().GetWeaponLv(902), 1);  // appended, not owned, not saved
  EXPECT_FALSE(Data().CheckIsOwnWeapon(902));
  EXPECT_EQ(Stored("DataStorage").find("902"), std::string::npos);
  // Unlike GetWeaponLv, the setter does not append a record. It answers 1, and 903 stays out of
  // the list compared below.
  EXPECT_EQ(Data().SetWeaponNewLv(903, 5), 1);  // no record: nothing changes
  EXPECT_FALSE(Data().CheckIsOwnWeapon(903));
  EXPECT_EQ(WeaponsText(Data().GetStorage()->WeaponInfoList), "101+L1 201+L1 301-L1 901+L1 902-L1 ");

  EXPECT_EQ(Data().SetWeaponNewLv(301, 50), 50);
  EXPECT_EQ(Data().GetWeaponLv(301), 50);

  // Stored levels of 0 or less read as 1.
  Restart();
  Store("DataStorage", R"({"WeaponInfoList":[{"WeaponId":101,"IsOwn":true,"Level":0},{"WeaponId":201,"Level":-3}]})");
  Data().Load();
  EXPECT_EQ(Data().GetWeaponLv(101), 1);
  EXPECT_EQ(Data().GetWeaponLv(201), 1);
}

TEST_F(PersistenceTest, WeaponOperationsRebuildAMissingProfileOrWeaponList) {
  // No Load at all: the first weapon call builds the defaults.
  EXPECT_EQ(Data().GetStorage(), nullptr);
  EXPECT_TRUE(Data().CheckIsOwnWeapon(101));
  EXPECT_EQ(WeaponsText(Data().GetStorage()->WeaponInfoList), C_DefaultWeapons);
}

TEST_F(PersistenceTest, ChoosingAWeaponEndsATrial) {
  // The trial weapon lives in the shared ToPveParam and not in the profile, so the setter has to
  // clear it there.
  game::ToPveParam::Shared().TryWeaponId = 501;
  Data().SetUsingWeaponId(201);
  EXPECT_EQ(game::ToPveParam::Shared().TryWeaponId, 0);
  EXPECT_EQ(Data().UsingWeaponId(), 201);
}

TEST_F(PersistenceTest, SkinFollowsTheCharacterLevel) {
  // The skin is the last row whose NeedLv is reached: level 7 passes 5 but not 10, which gives
  // skin 2. Level 0 is below the first row and still gets skin 1.
  const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {4, 1}, {5, 2}, {7, 2}, {10, 3}, {50, 3}};
  for (auto [level, skin] : cases) {
    Data().SetUsingActorLevel(level);
    EXPECT_EQ(Data().UsingActorSkinId(), skin) << "level " << level;
  }
}

TEST_F(PersistenceTest, ProfileIsSavedOnFocusLossAndPause) {
  {
    eng::LogCapture log;
    Data().Load();
  }
  Data().SetBattledCnt(3);
  // Gaining focus and resuming must not save.
  SendFocus(true);
  SendPause(false);
  EXPECT_FALSE(eng::Prefs::HasKey("DataStorage"));
  SendFocus(false);
  EXPECT_NE(Stored("DataStorage").find("\"BattledCnt\":3"), std::string::npos);
  // A new count tells the write on pause apart from the one made on focus loss.
  Data().SetBattledCnt(4);
  SendPause(true);
  EXPECT_NE(Stored("DataStorage").find("\"BattledCnt\":4"), std::string::npos);
}

TEST_F(PersistenceTest, EveryStoreSavesWhatWaitsInMemoryWhenTheAppQuits) {
  {
    eng::LogCapture log;
    Data().Load();
    Pve().Load();
  }
  Data().SetUsingWeaponId(201);
  Data().SetWeaponNewLv(101, 7);
  Pve().RecordPveHisMaxLvId(101, 3);
  Pve().RecordSelBuff(11, 1, game::BuffType::AddAtk, 30, 0);
  // Buff 12 goes to the other run store. Different ids show that the two runs end up under their
  // own keys.
  Battle().RecordSelBuff(12, 2, game::BuffType::AddAtk, 40, 0);
  // Components hear the engine's notices from their first frame on. The quit is sent directly
  // here, without the step that SendPause makes itself.
  dbtest::StepFrames(1);
  eng::World::SendApplicationQuit();
  EXPECT_NE(Stored("DataStorage").find(R"("UsingWeaponId":201)"), std::string::npos);
  EXPECT_NE(Stored("DataStorage").find(R"({"WeaponId":101,"IsOwn":true,"Level":7})"), std::string::npos);
  EXPECT_NE(Stored("PveDataStorage").find(R"("HisMaxLvId":3)"), std::string::npos);
  EXPECT_NE(Stored("PveCacheStorage").find(R"("SelBuffId":11)"), std::string::npos);
  EXPECT_NE(Stored("CacheStorage").find(R"("SelBuffId":12)"), std::string::npos);
}

TEST_F(PersistenceTest, FailedSaveLogsAndKeepsThePreviousProfile) {
  {
    eng::LogCapture log;
    Data().Load();
  }
  Data().ChangeOwnCoin(100);  // 300 stored
  // The parent's connection must not be carried across the fork, so it is closed here and the
  // child opens its own.
  eng::Prefs::Close();
  // The child runs out of disk while saving a profile with a huge name.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Writing past the file size limit raises SIGXFSZ, which kills the process by default. Once it
    // is ignored, the write fails with an error instead and the save can report it.
    signal(SIGXFSZ, SIG_IGN);
    if (!eng::Prefs::Open(_dataDir)) _exit(10);
    // The limit is 64 KiB per file, and the name set below is 1 MiB, so the profile cannot fit.
    rlimit lim{64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &lim);
    eng::LogCapture log;
    Data().SetPlayerName(std::string(1 << 20, 'x'));
    Data().ChangeOwnCoin(1);
    bool logged = false;
    for (const auto& e : Errors(log))
      if (e.rfind("------DumpDataToLocal Eroor---------->", 0) == 0) logged = true;
    // _exit leaves without running the exit handlers or flushing the output buffers inherited from
    // the parent. Code 10 means the store did not open and 11 that no error line appeared.
    _exit(logged ? 0 : 11);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Drops the parent's profile in memory, so the checks below read what the child left on disk.
  Restart();
  Data().Load();
  // Neither the child's extra coin nor its long name may appear: a failed save leaves the whole
  // earlier record.
  EXPECT_EQ(Data().OwnCoinCnt(), 300);
  EXPECT_EQ(Data().PlayerName(), "Tuvelo");
}

TEST_F(PersistenceTest, LevelsPastTheTablesComeBackToTheLastRow) {
  auto tables = dbtest::DefaultTables();
  // Row ids are the actor or weapon id times 1000 plus the level, so 101003 is level 3 of 101 and
  // its last row.
  tables["ActorCfg"] = R"({"_entryList":[{"Id":101001},{"Id":101002},{"Id":101003}]})";
  tables["WeaponLvCfg"] = R"({"_entryList":[{"Id":101001},{"Id":101002},{"Id":201001},{"Id":201002},{"Id":201003}]})";
  LoadTables(tables);
  // Actor 7 has no rows and becomes 101, whose level 9 comes back to 3. Weapon 201 goes from 50 to
  // 3, while 101 at level 2 is within its rows.
  Store("DataStorage", R"({"UsingActorId":7,"ActorLvId":9,"WeaponInfoList":[{"WeaponId":101,"IsOwn":true,"Level":2},)"
                       R"({"WeaponId":201,"IsOwn":true,"Level":50},{"WeaponId":301,"Level":4}]})");
  eng::LogCapture log;
  Data().Load();
  EXPECT_EQ(Data().UsingActorId(), 101);
  EXPECT_EQ(Data().UsingActorLevel(), 3);
  EXPECT_EQ(Data().GetWeaponLv(101), 2);
  EXPECT_EQ(Data().GetWeaponLv(201), 3);
  EXPECT_EQ(Data().GetWeaponLv(301), 4);  // no level rows at all: nothing to check against
  // One line for each value changed: the actor id, the actor level and the level of weapon 201.
  EXPECT_EQ(Errors(log).size(), 3u);
}
