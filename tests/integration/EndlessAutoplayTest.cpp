// `--endless --autoplay` from a fresh install: waves until the player falls
// for good, the over window, the coins paid, and the same line again for the
// same seed.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

using nlohmann::json;
using dbtest::StartCoins;
using dbtest::Stored;

std::vector<std::string> EndlessAutoplay(const std::string& data) {
  return {"--endless", "--headless", "--autoplay", "--fixed-dt", "0.025", "--seed", "1", "--seconds", "900",
          "--data-dir", data};
}

// Other output may share stdout, so only lines beginning with the endless prefix are parsed; rfind
// with position 0 tests just the start of the line. What comes back is the object inside
// "endless", not the wrapper around it.
std::vector<json> EndlessLines(const std::string& out) {
  std::vector<json> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(R"({"endless":)", 0) == 0) lines.push_back(json::parse(line)["endless"]);
  return lines;
}

TEST(EndlessAutoplayTest, PlaysWavesUntilThePlayerFallsThenPaysTheRewardAndPrintsTheSameLineTwice) {
  const std::string data = dbtest::TempDir("endless-autoplay");
  auto r = dbtest::RunApp(EndlessAutoplay(data), data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  auto lines = EndlessLines(r.Stdout);
  // Has to stop the test on failure, because lines[0] is read next.
  ASSERT_EQ(lines.size(), 1u) << r.Stdout;
  const json& run = lines[0];
  EXPECT_GT(run["wave"].get<int>(), 1) << run.dump();
  EXPECT_GT(run["kills"].get<int>(), 0);
  EXPECT_GT(run["coins"].get<int>(), 0);
  EXPECT_GT(run["seconds"].get<double>(), 10);
  EXPECT_NE(r.Log.find("autoplay: tap CancelBtn (give up)"), std::string::npos);
  EXPECT_NE(r.Log.find("autoplay: home after the run, stopping"), std::string::npos);

  json profile = Stored("DataStorage", data);
  ASSERT_TRUE(profile.is_object());
  // The data directory started empty, so no earlier record can exceed this run and both maxima
  // must equal its figures.
  EXPECT_EQ(profile["HisMaxLevel"], run["wave"]);
  EXPECT_EQ(profile["HisMaxKill"], run["kills"]);
  EXPECT_EQ(profile["OwnCoinCnt"].get<int>(), StartCoins() + run["coins"].get<int>());
  auto cache = dbtest::RunApp({"kv", "get", "CacheStorage", "--data-dir", data}, data + "/kv");
  // No brace in the output means no JSON object is stored, whether the key is gone or merely
  // blank.
  EXPECT_EQ(cache.Stdout.find('{'), std::string::npos) << "the over window drops the run: " << cache.Stdout;

  // A second empty directory is needed: the first now holds coins and records, so a rerun there
  // would not start from the same state.
  const std::string again = dbtest::TempDir("endless-autoplay-again");
  auto r2 = dbtest::RunApp(EndlessAutoplay(again), again);
  auto lines2 = EndlessLines(r2.Stdout);
  ASSERT_EQ(lines2.size(), 1u) << r2.Stdout;
  EXPECT_EQ(lines2[0], run);
}

}  // namespace
