// `--autoplay --autoplay-runs 2` from a fresh install: chapter 101, then at
// home the rescue task is started and the weapon levelled up with the
// coins won, and the next open chapter, 102, is played with the upgrades and
// won. 102 after the chores is won by every seed of 1-16; seed 1 is one of
// them, so a change to 101's tables can flip this by changing the RNG path.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

using nlohmann::json;

TEST(AutoplayHomeTest, BetweenRunsItUpgradesAtHomeAndPlaysTheNextOpenChapter) {
  const std::string data = dbtest::TempDir("autoplay-home");
  auto r = dbtest::RunApp({"--headless", "--autoplay", "--autoplay-runs", "2", "--fixed-dt", "0.025", "--seed", "1",
                           "--seconds", "1200", "--data-dir", data},
                          data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  std::vector<json> runs;
  std::istringstream out(r.Stdout);
  for (std::string line; std::getline(out, line);)
    if (line.rfind(R"({"run":)", 0) == 0) runs.push_back(json::parse(line)["run"]);
  ASSERT_EQ(runs.size(), 2u) << r.Stdout;
  EXPECT_EQ(runs[0]["chapter"], 101);
  EXPECT_EQ(runs[0]["won"], true);
  EXPECT_EQ(runs[1]["chapter"], 102);
  EXPECT_EQ(runs[1]["won"], true) << runs[1].dump();

  // The chores come between the two runs, in a player's order.
  const std::string& log = r.Log;
  auto after = [&](const std::string& text, size_t from) {
    size_t p = log.find(text, from);
    EXPECT_NE(p, std::string::npos) << "missing after " << from << ": " << text;
    return p == std::string::npos ? from : p;
  };
  size_t at = after("autoplay: the run is over: {\"run\":{\"chapter\":101", 0);
  at = after("autoplay: tap GetTaskBtn (start a rescue task)", at);
  at = after("autoplay: tap UpLvBtn (level up the weapon)", at);
  at = after("autoplay: tap PlayBtn (play)", at);
  at = after("autoplay: tap Btn (play the highest open chapter)", at);
  at = after("autoplay: the run is over: {\"run\":{\"chapter\":102", at);
  after("autoplay: home after the run, stopping", at);
}

// Offline (no network time), a rescue task taken in an earlier launch whose
// end the device clock has passed is collected at once at the next launch,
// not waited for again.
TEST(AutoplayHomeTest, ARescueTaskOfAnEarlierLaunchDoneByTheDeviceClockIsCollectedAtOnce) {
  const std::string data = dbtest::TempDir("autoplay-rescue");
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"PolicyFlag", "1"},
           {"DataStorage", R"({"BattledCnt":1})"},
           {"AutoRescueTaskSysStorage", R"({"State":2,"PveId":101,"CompleteTime":1700000000})"}})
    ASSERT_EQ(dbtest::RunApp({"kv", "set", key, value, "--data-dir", data}, data).ExitCode, 0) << key;
  auto r = dbtest::RunApp({"--headless", "--autoplay", "--autoplay-runs", "1", "--fixed-dt", "0.025", "--seed", "1",
                           "--seconds", "600", "--data-dir", data},
                          data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  size_t at = dbtest::After(r.Log, "autoplay: tap RescueTaskBtn (look at the rescue task)", 0);
  const size_t collect = dbtest::After(r.Log, "autoplay: tap GetRewardBtn (collect the rescue reward)", at);
  EXPECT_LT(collect, r.Log.find("autoplay: tap PlayBtn (play)")) << "collected before the first run";
  std::ifstream events(data + "/analytics.jsonl");
  const std::string all((std::istreambuf_iterator<char>(events)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find(R"("event":"CompleteRescueTask","attrs":{"PveLevel":"101")"), std::string::npos) << all;
}

}  // namespace
