/*
 * Boots the real binary headless and judges it by the order of the lines in its log. The tests
 * prepare a data folder with "kv set" where they need earlier state, launch the game on that same
 * folder, then compare the positions of log lines. Which lines are absent matters as much: scene 1
 * and scene 2 tell going home from entering the chapter, and a boot without consent must not reach
 * loading. The last test checks how bad command lines are refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

// Finds the first occurrence in the whole log. A miss returns npos, the largest size_t, so an
// EXPECT_LT with the missing line on its left fails as well.
size_t Pos(const std::string& log, const std::string& text) {
  size_t p = log.find(text);
  EXPECT_NE(p, std::string::npos) << "missing in log: " << text;
  return p;
}

const std::vector<std::string> kBootRun = {"--headless", "--frames", "400", "--fixed-dt", "0.025", "--data-dir"};

std::vector<std::string> BootRun(const std::string& data) {
  auto args = kBootRun;
  args.push_back(data);
  return args;
}

// A player who agreed to the privacy policy before (as support does with
// "kv set"). A first launch goes straight into the first chapter (scene 2).
TEST(BootFlowTest, HeadlessFirstLaunchBootsIntoTheFirstChapter) {
  std::string data = dbtest::TempDir("boot");
  ASSERT_EQ(dbtest::RunApp({"kv", "set", "PolicyFlag", "1", "--data-dir", data}, data).ExitCode, 0);
  auto r = dbtest::RunApp(BootRun(data), data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  size_t scene0 = Pos(r.Log, "load scene 0 Scenes/Boot");
  size_t wait = Pos(r.Log, "boot: waiting 5");
  size_t loading = Pos(r.Log, "boot: loading");
  size_t done = Pos(r.Log, "boot: done");
  // The search starts at done, so only a scene loaded after the boot counts.
  size_t next = r.Log.find("load scene 2", done);
  EXPECT_NE(next, std::string::npos) << "no chapter scene after the boot";
  EXPECT_EQ(r.Log.find("load scene 1"), std::string::npos);
  EXPECT_LT(scene0, wait);
  EXPECT_LT(wait, loading);
  EXPECT_LT(loading, done);
  EXPECT_LT(done, next);
  // The platform's services come up in their places among the steps.
  size_t prev = loading;
  for (const char* step : {"SdkMgr.Instance", "AdMgr.Instance", "NativeMgr.Instance", "NotficationMgr.Instance",
                           "CfgMgr.LoadAllCfgAsync", "GASys.Init"}) {
    // prev starts at loading and moves to each step found, so every name must first appear later
    // than the one before it. The check after the loop then puts the last one ahead of done.
    size_t at = Pos(r.Log, std::string("boot step: ") + step);
    EXPECT_LT(prev, at) << step;
    prev = at;
  }
  EXPECT_LT(prev, done);
  // The boot's analytics are in the store, stamped with channel and user id.
  std::ifstream in(data + "/analytics.jsonl");
  std::stringstream lines;
  lines << in.rdbuf();
  // The pattern stops at the opening quote of User_Id, so the id itself may be anything.
  EXPECT_NE(lines.str().find(R"({"event":"SessionStart","attrs":{"Channel":"Taptap","User_Id":")"), std::string::npos)
      << lines.str();
}

// Once a battle was counted, or a chapter run waits to be continued, the
// boot goes home instead.
TEST(BootFlowTest, ALaunchAfterABattleOrWithACachedRunGoesHome) {
  // Each round stores the consent and just one of these two values, so either must be enough by
  // itself to send the boot home.
  for (auto [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"DataStorage", R"({"BattledCnt":1})"},
           {"PveCacheStorage", R"({"MasterCurWeaponId":101,"MasterCurHp":50,"MasterCurLevel":1,"CurBattleLevelId":2,"PveId":101})"}}) {
    SCOPED_TRACE(key);
    std::string data = dbtest::TempDir("home");
    ASSERT_EQ(dbtest::RunApp({"kv", "set", "PolicyFlag", "1", "--data-dir", data}, data).ExitCode, 0);
    ASSERT_EQ(dbtest::RunApp({"kv", "set", key, value, "--data-dir", data}, data).ExitCode, 0);
    auto r = dbtest::RunApp(BootRun(data), data);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    size_t done = Pos(r.Log, "boot: done");
    EXPECT_NE(r.Log.find("load scene 1", done), std::string::npos);
    EXPECT_EQ(r.Log.find("load scene 2"), std::string::npos);
  }
}

TEST(BootFlowTest, AFreshInstallWaitsAtThePrivacyConsent) {
  std::string data = dbtest::TempDir("consent");
  auto r = dbtest::RunApp(BootRun(data), data);
  // Waiting for consent is no error: the launch must still exit with 0, though it gets no further
  // than the prompt.
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  size_t wait = Pos(r.Log, "boot: waiting 5");
  size_t consent = Pos(r.Log, "waiting for the player to agree to the privacy policy");
  EXPECT_LT(wait, consent);
  EXPECT_EQ(r.Log.find("boot: loading"), std::string::npos);
  EXPECT_EQ(r.Log.find("load scene 1"), std::string::npos);
  EXPECT_FALSE(std::ifstream(data + "/analytics.jsonl").good());  // nothing before consent
}

TEST(BootFlowTest, BadCommandLinesExitWithUsage) {
  std::string data = dbtest::TempDir("cli");
  // In turn: an unknown flag, a flag without its value, a value that is no number, a time step of
  // zero and an unknown command. Each must give exit code 2 and the usage text on stderr.
  for (auto args : std::vector<std::vector<std::string>>{
           {"--nope"}, {"--frames"}, {"--frames", "x"}, {"--fixed-dt", "0"}, {"nosuchcommand"}}) {
    auto r = dbtest::RunApp(args, data);
    EXPECT_EQ(r.ExitCode, 2) << args[0];
    EXPECT_NE(r.Stderr.find("usage: duckbrawl"), std::string::npos) << args[0];
  }
}

}  // namespace
