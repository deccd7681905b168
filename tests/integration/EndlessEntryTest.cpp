// `duckbrawl --endless`: boot, home, then the endless arena; a run stored by
// an earlier launch resumes at its wave.
#include <gtest/gtest.h>

#include <string>

#include "AppRun.h"
#include "support/TestEnv.h"

namespace {

// At 0.025 s a step, 9 s of game time come to 360 steps, which must cover boot, home and the start
// of a wave.
std::vector<std::string> EndlessRun(const std::string& data) {
  return {"--endless", "--headless", "--seconds", "9", "--fixed-dt", "0.025", "--seed", "1", "--data-dir", data};
}

// Writes the flag through a separate kv process, which has to finish before the game opens the
// same data directory. A failed ASSERT leaves only this helper.
void AgreeToPolicy(const std::string& data) {
  ASSERT_EQ(dbtest::RunApp({"kv", "set", "PolicyFlag", "1", "--data-dir", data}, data).ExitCode, 0);
}

TEST(EndlessEntryTest, AFirstLaunchGoesHomeThenIntoWaveOne) {
  const std::string data = dbtest::TempDir("endless-fresh");
  AgreeToPolicy(data);
  auto r = dbtest::RunApp(EndlessRun(data), data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const size_t home = r.Log.find("load scene 1 Scenes/Home");
  const size_t arena = r.Log.find("load scene 3 Scenes/Battle");
  // Both finds are checked before they are compared: npos is the largest size_t, so a missing
  // arena line would otherwise pass as coming after home.
  ASSERT_NE(home, std::string::npos) << r.Log;
  ASSERT_NE(arena, std::string::npos) << r.Log;
  EXPECT_LT(home, arena);
  EXPECT_EQ(r.Log.find("load scene 2"), std::string::npos) << "no first chapter on the way";
  // The search begins at the arena's offset, so a wave line logged before that scene loads does
  // not count.
  EXPECT_NE(r.Log.find("BattleLogic: wave 1 starts, 2 ducks", arena), std::string::npos) << r.Log;
}

TEST(EndlessEntryTest, ARunStoredByAnEarlierLaunchResumesAtItsWave) {
  const std::string data = dbtest::TempDir("endless-resume");
  AgreeToPolicy(data);
  const std::string cached =
      R"({"BuffSelInfoList":[],"MasterCurWeaponId":201,"MasterCurHp":400,"MasterCurLevel":1,"CurBattleLevelId":4})";
  ASSERT_EQ(dbtest::RunApp({"kv", "set", "CacheStorage", cached, "--text", "--data-dir", data}, data).ExitCode, 0);
  auto r = dbtest::RunApp(EndlessRun(data), data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_NE(r.Log.find("BattleLogic: wave 4 starts"), std::string::npos) << r.Log;
  // Wave 4 alone would not rule out a start at wave 1 first, so that line must be absent too.
  EXPECT_EQ(r.Log.find("BattleLogic: wave 1 starts"), std::string::npos);
}

}  // namespace
