/*
 * Drives the config manager through synchronous and per-frame loading, lookups before loading,
 * broken files and reloading. The fixture gives each test a manager with nothing loaded and the
 * shipped resource root. Tests that need bad data copy the shipped tables to a temporary root,
 * change files there and switch the root before loading, so the shipped files stay as they are.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CfgTestSupport.h"
#include "engine/core/Log.h"
#include "game/config/ActorCfgCategory.h"
#include "game/config/CfgMgr.h"
#include "game/config/CfgTables.h"
#include "game/config/GlobalCfgCategory.h"
#include "game/config/SkinCfgCategory.h"
#include "game/config/WeaponCfgCategory.h"

using namespace game;
using cfgtest::CfgTest;

namespace {

// Asks the manager for every table in the CfgTables list and counts those it holds, so the result
// does not depend on what the loader itself reported.
int LoadedCount(const CfgMgr* mgr) {
  int n = 0;
  for (const auto& d : CfgTables::All())
    if (mgr->GetCategory(d.Category)) ++n;
  return n;
}

}  // namespace

TEST_F(CfgTest, SyncLoadOfTheShippedTablesLogsNothing) {
  // The capture has to exist before the load, or lines logged during it would be missed.
  eng::LogCapture log;
  CfgMgr* mgr = CfgMgr::GetInstance();
  ASSERT_NE(mgr, nullptr);
  std::vector<float> progress;
  mgr->LoadAllCfgSync([&](float p) { progress.push_back(p); });
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
  EXPECT_EQ(LoadedCount(mgr), 14);
  EXPECT_EQ(progress.size(), 14u);
  const auto* fist = mgr->GetEntry<WeaponCfgEntry>(101);
  ASSERT_NE(fist, nullptr);
  EXPECT_EQ(fist->Name, "拳头");
  EXPECT_EQ(fist->CategoryType(), CfgClass::Of<WeaponCfgCategory>());
  EXPECT_EQ(mgr->GetCategory<WeaponCfgCategory>()->GetAll().front().Id, 101);
  // The table and its rows answer through both indexes.
  EXPECT_EQ(mgr->GetCategory<ActorCfgCategory>()->TryGet(101001), mgr->GetEntry<ActorCfgEntry>(101001));
  EXPECT_EQ(mgr->GetEntry<WeaponCfgEntry>(999), nullptr);  // no row: absent, no log
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(CfgTest, AsyncLoadTakesOneTablePerFrameWithProgress) {
  CfgMgr* mgr = CfgMgr::GetInstance();
  std::vector<float> progress;
  int resumptions = 0;
  // The lambda must stay a named local until the routine ends: its captures live in the lambda
  // object, not in the coroutine, and would dangle if a temporary were started instead.
  auto routine = [&]() -> eng::Routine {
    // Counts the frames the loader needs: it ends at the frame after the last table.
    ++resumptions;
    co_await mgr->LoadAllCfgAsync([&](float p) { progress.push_back(p); });
  };
  auto handle = mgr->StartRoutine(routine());
  EXPECT_EQ(LoadedCount(mgr), 0);  // the first step only gathers the tables
  for (int frame = 1; frame <= 14; ++frame) {
    dbtest::StepFrames(1);
    EXPECT_EQ(LoadedCount(mgr), frame);
    ASSERT_EQ(progress.size(), static_cast<size_t>(frame));
  }
  // All fourteen tables are in after frame 14, yet the routine is still waiting on its last
  // suspension. It takes a fifteenth frame to finish, and that frame reports no further progress.
  EXPECT_TRUE(handle.IsRunning());
  dbtest::StepFrames(1);
  EXPECT_FALSE(handle.IsRunning());
  ASSERT_EQ(progress.size(), 14u);
  // Progress is the share of tables done, from 1/14 after the first to exactly 1 after the last.
  for (int i = 0; i < 14; ++i) EXPECT_FLOAT_EQ(progress[i], static_cast<float>(i + 1) / 14.f);
  // The outer body reaches its co_await once; the frames spent in the inner loader do not start it
  // again.
  EXPECT_EQ(resumptions, 1);
}

TEST_F(CfgTest, LookupBeforeLoadLogsAndAnswersAbsent) {
  eng::LogCapture log;
  CfgMgr* mgr = CfgMgr::GetInstance();
  EXPECT_EQ(mgr->GetEntry<WeaponCfgEntry>(101), nullptr);
  EXPECT_TRUE(log.ContainsError("Get Config Entry Not Load WeaponCfgEntry"));
  EXPECT_EQ(mgr->GetCategory<WeaponCfgCategory>(), nullptr);
  EXPECT_EQ(log.Lines().size(), 1u);  // GetCategory does not log
}

// Each failure of the loader, on one table, leaves that table unloaded and the
// other thirteen loaded.
TEST_F(CfgTest, LoaderFailuresLogTheirTextAndLeaveTheTableUnloaded) {
  // Break receives the path of WeaponCfg.bytes in the copied root and spoils only that file.
  // Errors lists texts that must appear in the log; other lines are allowed.
  struct Case {
    const char* What;
    std::function<void(const cfgtest::fs::path& file)> Break;
    std::vector<std::string> Errors;
  };
  const std::string rejected = "--------Load Config Error:WeaponCfgCategory-WeaponCfg";
  // A missing file and an empty file have their own messages, and the rest fail in parsing. Text
  // that was never scrambled lands there too, since unscrambling it yields something that is not a
  // valid table.
  std::vector<Case> cases = {
      {"missing file", [](const cfgtest::fs::path& f) { cfgtest::fs::remove(f); },
       {"Load Cfg Asset Error, Config file not find : Cfgs/WeaponCfg"}},
      {"empty file", [](const cfgtest::fs::path& f) { cfgtest::WriteFile(f, ""); },
       {"GetCfgResText Error Null Or Empty :WeaponCfg"}},
      {"not JSON", [](const cfgtest::fs::path& f) { cfgtest::WriteFile(f, cfgtest::Scrambled("{\"_entryList\":[{\"Id\":1,")); },
       {rejected}},
      {"plain text that was never scrambled",
       [](const cfgtest::fs::path& f) { cfgtest::WriteFile(f, "{\"_entryList\":[{\"Id\":101}]}"); }, {rejected}},
      {"member of the wrong kind",
       [](const cfgtest::fs::path& f) { cfgtest::WriteFile(f, cfgtest::Scrambled("{\"_entryList\":[{\"Id\":101,\"AtkFactor\":\"big\"}]}")); },
       {rejected, "_entryList[0]: AtkFactor: expected a number"}},
      {"rows that are not a list",
       [](const cfgtest::fs::path& f) { cfgtest::WriteFile(f, cfgtest::Scrambled("{\"_entryList\":{\"Id\":101}}")); },
       {rejected, "_entryList: expected a list"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Repeats the fixture's preparation inside the loop, so that no case sees tables loaded by the
    // one before it.
    game::SingletonManager::Clear();
    dbtest::StepFrames(1);
    // The folder name is reused by every case, and copying refuses to overwrite a file, so TempDir
    // has to hand back a folder without the earlier copies.
    std::string root = cfgtest::CopyOfShippedRoot("cfg-fail");
    c.Break(cfgtest::fs::path(root) / "Cfgs" / "WeaponCfg.bytes");
    eng::Resources::SetRoot(root);

    eng::LogCapture log;
    CfgMgr* mgr = CfgMgr::GetInstance();
    mgr->LoadAllCfgSync(nullptr);
    for (const auto& e : c.Errors) EXPECT_TRUE(log.ContainsError(e)) << e;
    EXPECT_EQ(mgr->GetCategory<WeaponCfgCategory>(), nullptr);
    EXPECT_EQ(LoadedCount(mgr), 13);
    EXPECT_EQ(mgr->GetEntry<WeaponCfgEntry>(101), nullptr);
    EXPECT_TRUE(log.ContainsError("Get Config Entry Not Load WeaponCfgEntry"));
    EXPECT_NE(mgr->GetEntry<GlobalCfgEntry>(101), nullptr);
  }
}

TEST_F(CfgTest, AFailedReloadKeepsTheEarlierTable) {
  CfgMgr* mgr = CfgMgr::GetInstance();
  mgr->LoadAllCfgSync(nullptr);
  const auto* before = mgr->GetCategory<WeaponCfgCategory>();
  ASSERT_NE(before, nullptr);

  std::string root = cfgtest::CopyOfShippedRoot("cfg-reload");
  // One reload mixes a cut-off WeaponCfg with a valid one-row SkinCfg, showing that tables are
  // kept or replaced one by one and not as a set.
  cfgtest::WriteFile(cfgtest::fs::path(root) / "Cfgs" / "WeaponCfg.bytes", cfgtest::Scrambled("[1,2"));
  cfgtest::WriteFile(cfgtest::fs::path(root) / "Cfgs" / "SkinCfg.bytes",
                     cfgtest::Scrambled("{\"_entryList\":[{\"Id\":7,\"NeedLv\":1,\"Name\":\"x\"}]}"));
  eng::Resources::SetRoot(root);
  eng::LogCapture log;
  mgr->LoadAllCfgSync(nullptr);
  // The pointer itself must be unchanged: the failed read may not touch or rebuild the stored
  // table.
  EXPECT_EQ(mgr->GetCategory<WeaponCfgCategory>(), before);
  EXPECT_NE(mgr->GetEntry<WeaponCfgEntry>(101), nullptr);
  // A good file replaces the table stored before.
  EXPECT_EQ(mgr->GetCategory<SkinCfgCategory>()->GetEntryCnt(), 1);
  EXPECT_NE(mgr->GetEntry<SkinCfgEntry>(7), nullptr);
}
