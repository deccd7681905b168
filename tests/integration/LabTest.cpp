#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

std::vector<std::string> LabArgs(int weapon, const std::string& data) {
  return {"lab",        "--weapon",   std::to_string(weapon), "--ducks", "10", "--bot", "--headless",
          "--seconds",  "30",         "--fixed-dt",           "0.025",   "--seed", "1",         "--data-dir",
          data};
}

// A run that ended cleanly with its line; otherwise what it said, and the
// end of its log, to tell why.
testing::AssertionResult Ran(const dbtest::AppRun& r) {
  if (r.ExitCode == 0 && !r.Stdout.empty()) return testing::AssertionSuccess();
  const std::string log = r.Log.size() > 2000 ? r.Log.substr(r.Log.size() - 2000) : r.Log;
  return testing::AssertionFailure() << "exit code " << r.ExitCode << ", stdout [" << r.Stdout << "], stderr ["
                                     << r.Stderr << "], log ends [" << log << "]";
}

// The bot fights ten ducks with every weapon for at most 30 s and kills
// some; a run ends early only once the fight is decided. The same seed
// prints the same single line again.
TEST(LabTest, EveryWeaponKillsAndRepeatsItself) {
  for (int w : {101, 201, 301, 401, 501, 601, 701}) {
    SCOPED_TRACE(w);
    std::string data = dbtest::TempDir("lab" + std::to_string(w));
    auto a = dbtest::RunApp(LabArgs(w, data), data);
    ASSERT_TRUE(Ran(a));
    EXPECT_EQ(a.Stdout.find('\n'), a.Stdout.size() - 1) << "exactly one line: " << a.Stdout;
    auto j = nlohmann::json::parse(a.Stdout, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << a.Stdout;
    const auto& lab = j.at("lab");
    std::vector<std::string> keys;
    for (auto it = lab.begin(); it != lab.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"damage_dealt", "damage_taken", "ducks_left", "kills", "player_at",
                                              "player_hp", "seconds"}));
    EXPECT_EQ(lab.at("player_at").size(), 2u) << lab.dump();
    const double seconds = lab.at("seconds").get<double>();
    EXPECT_LE(seconds, 30.001);
    if (seconds < 29.99) {
      EXPECT_TRUE(lab.at("ducks_left").get<int>() == 0 || lab.at("player_hp").get<int>() <= 0);
    }
    EXPECT_GT(lab.at("kills").get<int>(), 0);
    EXPECT_GT(lab.at("damage_dealt").get<int>(), 0);
    EXPECT_EQ(lab.at("ducks_left").get<int>() + lab.at("kills").get<int>(), 10);

    auto b = dbtest::RunApp(LabArgs(w, data), data);
    ASSERT_TRUE(Ran(b));
    EXPECT_EQ(b.Stdout, a.Stdout);
  }
}

// The chapter's boss joins and fights: the player takes its blows too, and
// the line tells its hit points.
TEST(LabTest, BossJoinsTheFight) {
  std::string data = dbtest::TempDir("labboss");
  const std::vector<std::string> args = {"lab", "--ducks", "0", "--boss", "101", "--bot", "--headless", "--seconds",
                                         "40", "--fixed-dt", "0.025", "--seed", "3", "--data-dir", data};
  auto a = dbtest::RunApp(args, data);
  ASSERT_TRUE(Ran(a));
  auto j = nlohmann::json::parse(a.Stdout, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << a.Stdout;
  const auto& lab = j.at("lab");
  ASSERT_TRUE(lab.contains("boss_hp")) << a.Stdout;
  EXPECT_GT(lab.at("damage_dealt").get<int>(), 0);  // the bot went for the boss
  EXPECT_GT(lab.at("damage_taken").get<int>(), 0);  // and the boss hit back
  EXPECT_TRUE(lab.at("boss_hp").get<int>() <= 0 || lab.at("player_hp").get<int>() <= 0 ||
              lab.at("seconds").get<double>() > 39.9)
      << a.Stdout;
  auto b = dbtest::RunApp(args, data);
  ASSERT_TRUE(Ran(b));
  EXPECT_EQ(b.Stdout, a.Stdout);
}

// A result line that cannot be written fails the run: it never ends as a
// success with nothing to read.
TEST(LabTest, AnUnwrittenResultLineFailsTheRun) {
  std::string data = dbtest::TempDir("labfull");
  auto r = dbtest::RunApp({"lab", "--ducks", "1", "--headless", "--frames", "3", "--data-dir", data}, data, [] {
    FILE* f = std::freopen("/dev/full", "w", stdout);
    (void)f;
  });
  EXPECT_EQ(r.ExitCode, 1);
  EXPECT_NE(r.Stderr.find("cannot write the result line"), std::string::npos) << r.Stderr;
}

TEST(LabTest, BadArgumentsAreRefused) {
  std::string data = dbtest::TempDir("labbad");
  for (auto args : std::vector<std::vector<std::string>>{
           {"lab", "--weapon", "999", "--headless", "--frames", "1"},
           {"lab", "--level", "0", "--headless", "--frames", "1"},
           {"lab", "--ducks", "x", "--headless", "--frames", "1"},
           {"lab", "--boss", "999", "--headless", "--frames", "1"},
           {"lab", "--nope"}}) {
    auto r = dbtest::RunApp(args, data);
    EXPECT_EQ(r.ExitCode, 2) << args[1];
    EXPECT_TRUE(r.Stdout.empty()) << args[1];
  }
}

}  // namespace
