#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

using nlohmann::json;
using dbtest::After;
using dbtest::StartCoins;
using dbtest::Stored;

// The first launch as a player meets it: seed 1 wins chapter 101.
const std::vector<std::string> kAutoplay = {"--headless", "--autoplay", "--autoplay-runs", "1", "--fixed-dt", "0.025",
                                            "--seed",     "1",          "--seconds",       "1200", "--data-dir"};

std::vector<std::string> Autoplay(const std::string& data) {
  auto args = kAutoplay;
  args.push_back(data);
  return args;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The run lines a launch printed.
std::vector<json> RunLines(const std::string& out) {
  std::vector<json> runs;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(R"({"run":)", 0) == 0) runs.push_back(json::parse(line)["run"]);
  return runs;
}

// A fresh install, played by the autoplayer from the consent to the result
// of chapter 101 and back home, where it stops.
TEST(AutoplayTest, AFreshInstallPlaysTheFirstChapterToItsResultAndComesHomeWithTheCoins) {
  std::string data = dbtest::TempDir("autoplay");
  auto r = dbtest::RunApp(Autoplay(data), data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  auto runs = RunLines(r.Stdout);
  ASSERT_EQ(runs.size(), 1u) << r.Stdout;
  const json& run = runs[0];
  EXPECT_EQ(run["chapter"], 101);
  EXPECT_EQ(run["won"], true) << run.dump();
  EXPECT_EQ(run["level"], run["levels"]);
  EXPECT_GT(run["kills"].get<int>(), 0);
  EXPECT_GT(run["coins"].get<int>(), 0);
  EXPECT_GT(run["seconds"].get<double>(), 10);

  size_t at = After(r.Log, "autoplay: tap Btn_agree", 0);
  at = After(r.Log, "load scene 2", at);
  at = After(r.Log, "autoplay: tap B1SelBtn", at);
  at = After(r.Log, "autoplay: the run is over", at);
  at = After(r.Log, "autoplay: tap BackHomeBtn", at);
  at = After(r.Log, "load scene 1", at);
  After(r.Log, "autoplay: home after the run, stopping", at);
  EXPECT_EQ(r.Log.find("load scene 1"), at) << "home before the run";

  json profile = Stored("DataStorage", data);
  EXPECT_EQ(profile["OwnCoinCnt"].get<int>(), StartCoins() + run["coins"].get<int>()) << profile.dump();
  json chapters = Stored("PveDataStorage", data);
  bool finished = false;
  for (auto& info : chapters["PveInfoList"]) finished |= info["PveId"] == 101 && info["IsFinished"] == true;
  EXPECT_TRUE(finished) << chapters.dump();

  // The run's analytics name its chapter, level and held weapon.
  std::istringstream events(ReadFile(data + "/analytics.jsonl"));
  std::string lastLevel;
  int fightEvents = 0;
  for (std::string line; std::getline(events, line);) {
    json e = json::parse(line);
    if (e["event"] != "GameOver" && e["event"] != "Relive") continue;
    ++fightEvents;
    lastLevel = e["attrs"]["Level"];
    EXPECT_EQ(lastLevel.rfind("101_", 0), 0u) << line;
    EXPECT_EQ(e["attrs"]["Weapon"], "拳头") << line;
  }
  EXPECT_GT(fightEvents, 0);
  EXPECT_EQ(lastLevel, "101_" + std::to_string(run["level"].get<int>()));

  // The same seed plays the same run.
  std::string again = dbtest::TempDir("autoplay-again");
  auto r2 = dbtest::RunApp(Autoplay(again), again);
  auto runs2 = RunLines(r2.Stdout);
  ASSERT_EQ(runs2.size(), 1u);
  EXPECT_EQ(runs2[0], run);
}

// Offline all along (time on loopback, nothing answers): a build that shows
// the health pop-ups never puts one over the fight or the buff choice.
TEST(AutoplayTest, ABuildShowingHealthPopUpsKeepsThemOffTheFight) {
  std::string data = dbtest::TempDir("autoplay-popups");
  auto args = Autoplay(data);
  args.insert(args.end(), {"--config", "ShowHealthPopUps=true"});
  auto r = dbtest::RunApp(args, data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  ASSERT_EQ(RunLines(r.Stdout).size(), 1u) << r.Stdout;
  const size_t home = After(r.Log, "load scene 1", After(r.Log, "load scene 2", 0));
  const std::string fight = r.Log.substr(0, home);
  int failures = 0;
  for (size_t at = fight.find("同步网络时间Failed"); at != std::string::npos; at = fight.find("同步网络时间Failed", at + 1))
    ++failures;
  EXPECT_GE(failures, 3) << "the network stayed away long enough for the pop-up";
  EXPECT_EQ(fight.find("KorinMonitor: shows"), std::string::npos);
}

// A run killed in its third level is offered at home on the next launch and
// resumes at the cached level with the cached health.
TEST(AutoplayTest, ARunKilledAfterItsSecondLevelContinuesFromHomeWhereItWasCached) {
  std::string data = dbtest::TempDir("autoplay-kill");
  ASSERT_EQ(dbtest::RunApp({"kv", "set", "PolicyFlag", "1", "--data-dir", data}, data + "/kv").ExitCode, 0);
  const std::string logPath = data + "/duckbrawl.log";
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    FILE* f = std::freopen("/dev/null", "w", stdout);
    f = std::freopen("/dev/null", "w", stderr);
    (void)f;
    std::vector<std::string> all = {DB_DUCKBRAWL_EXE};
    for (auto& a : Autoplay(data)) all.push_back(a);
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // The third wave's line shows once the second level is cleared; the run is
  // cached a few frames later. From then on the game runs in short steps,
  // held still while the store is read, and is killed once the cache holds
  // the third level.
  bool third = false;
  for (int i = 0; i < 60000 && !third; ++i) {
    third = ReadFile(logPath).find("autoplay: sees 第3/") != std::string::npos;
    if (!third) std::this_thread::sleep_for(std::chrono::microseconds(500));
    int status;
    if (!third && waitpid(pid, &status, WNOHANG) == pid) break;
  }
  bool cached = false;
  for (int step = 0; third && step < 500 && !cached; ++step) {
    kill(pid, SIGSTOP);
    json c = Stored("PveCacheStorage", data);
    cached = c.is_object() && c.value("CurBattleLevelId", 0) >= 3;
    if (!cached) {
      kill(pid, SIGCONT);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(third) << "the run never reached its third level";
  ASSERT_TRUE(cached) << "the third level was never cached";
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the game ended before the kill";

  json cache = Stored("PveCacheStorage", data);
  ASSERT_TRUE(cache.is_object()) << "no run cached";
  const int level = cache["CurBattleLevelId"];
  const int hp = cache["MasterCurHp"];
  EXPECT_GE(level, 3);
  const size_t before = ReadFile(logPath).size();

  // A minute is enough to boot, answer the prompt and start the wave.
  auto resume = Autoplay(data);
  auto seconds = std::find(resume.begin(), resume.end(), "--seconds");
  ASSERT_NE(seconds, resume.end());
  *(seconds + 1) = "60";
  auto r = dbtest::RunApp(resume, data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  const std::string log = r.Log.substr(before);
  size_t at = After(log, "load scene 1", 0);
  at = After(log, "autoplay: tap GoOnBtn (continue the cached run)", at);
  at = After(log, "load scene 2", at);
  at = After(log, "autoplay: sees the fight, hp " + std::to_string(hp) + "/", at);
  After(log, "autoplay: sees 第" + std::to_string(level) + "/", at);
}

}  // namespace
