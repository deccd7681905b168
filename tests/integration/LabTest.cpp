#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

std::vector<std::string> LabArgs(int weapon, const std::string& data) {
  return {"lab",        "--weapon",   std::to_string(weapon), "--ducks", "10", "--auto-strike", "--headless",
          "--seconds",  "30",         "--fixed-dt",           "0.025",   "--seed", "1",         "--data-dir",
          data};
}

// Every weapon fights ten ducks for 30 s and kills some; the same seed
// prints the same single line again.
TEST(LabTest, EveryWeaponKillsAndRepeatsItself) {
  for (int w : {101, 201, 301, 401, 501, 601, 701}) {
    SCOPED_TRACE(w);
    std::string data = dbtest::TempDir("lab" + std::to_string(w));
    auto a = dbtest::RunApp(LabArgs(w, data), data);
    ASSERT_EQ(a.ExitCode, 0) << a.Stderr;
    ASSERT_FALSE(a.Stdout.empty());
    EXPECT_EQ(a.Stdout.find('\n'), a.Stdout.size() - 1) << "exactly one line: " << a.Stdout;
    auto j = nlohmann::json::parse(a.Stdout, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << a.Stdout;
    const auto& lab = j.at("lab");
    std::vector<std::string> keys;
    for (auto it = lab.begin(); it != lab.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"damage_dealt", "damage_taken", "ducks_left", "kills", "player_hp",
                                              "seconds"}));
    EXPECT_NEAR(lab.at("seconds").get<double>(), 30, 0.05);
    EXPECT_GT(lab.at("kills").get<int>(), 0);
    EXPECT_GT(lab.at("damage_dealt").get<int>(), 0);
    EXPECT_EQ(lab.at("ducks_left").get<int>() + lab.at("kills").get<int>(), 10);

    auto b = dbtest::RunApp(LabArgs(w, data), data);
    EXPECT_EQ(b.Stdout, a.Stdout);
  }
}

TEST(LabTest, BadArgumentsAreRefused) {
  std::string data = dbtest::TempDir("labbad");
  for (auto args : std::vector<std::vector<std::string>>{
           {"lab", "--weapon", "999", "--headless", "--frames", "1"},
           {"lab", "--level", "0", "--headless", "--frames", "1"},
           {"lab", "--ducks", "x", "--headless", "--frames", "1"},
           {"lab", "--nope"}}) {
    auto r = dbtest::RunApp(args, data);
    EXPECT_EQ(r.ExitCode, 2) << args[1];
    EXPECT_TRUE(r.Stdout.empty()) << args[1];
  }
}

}  // namespace
