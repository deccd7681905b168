#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/Prefs.h"
#include "integration/AppRun.h"
#include "support/TestEnv.h"
#include "tools/realnamefake/FakeRealNameService.h"

namespace {

namespace fs = std::filesystem;
using dbtest::After;

// A sentinel identity: nothing else in a data folder spells these.
const std::string kName = "哨兵甲乙";
const std::string kId = "SENTINEL0123456789";

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The game with the check switched on, against the fake service, played
// from the first frame by the autoplayer.
std::vector<std::string> Launch(const std::string& data, const std::string& baseUrl) {
  return {"--headless", "--autoplay",
          "--autoplay-runs", "1",
          "--fixed-dt", "0.025",
          "--seed",     "1",
          "--seconds",  "3600",
          "--data-dir", data,
          "--config",   "IsAntiAdd=true",
          "--config",   "RealNameBaseUrl=" + baseUrl,
          "--config",   "RealNameTimeBaseUrl=" + baseUrl};
}

// A fresh install: the autoplayer agrees to the privacy terms, types the
// sentinel into the real-name form and submits it; the adult plays on. The
// game is killed in the fight, so its store is as the running game left it,
// write-ahead log included. Not one file of the data folder holds the
// sentinel in clear, and the next launch lets the adult in without asking.
TEST(AutoplayIdentityTest, AnIdentityTypedIntoTheFormIsNeverKeptInClearAndTheAdultIsNotAskedAgain) {
  realnamefake::FakeRealNameService fake({.Age = 30});
  ASSERT_TRUE(fake.Start());
  const std::string data = dbtest::TempDir("autoplay-identity");
  auto first = Launch(data, fake.BaseUrl());
  first.insert(first.end(), {"--autoplay-identity", kName + "," + kId});
  bool seen = false;
  auto r = dbtest::RunAppUntilLog(first, data, "autoplay: fight", seen);
  ASSERT_TRUE(seen) << "exit " << r.ExitCode << "\n" << r.Stderr << r.Log;

  size_t at = After(r.Log, "autoplay: tap Btn_agree", 0);
  at = After(r.Log, "autoplay: tap InputName (the name field)", at);
  at = After(r.Log, "autoplay: tap InputCard (the id field)", at);
  at = After(r.Log, "autoplay: tap Btn_define (submit the identity, 1 of 3)", at);
  After(r.Log, "boot: loading", at);
  // What reached the service is exactly what was typed, through the form.
  int typed = 0;
  for (const auto& q : fake.Requests())
    typed += q.Path == "/larch/notoken/realname/auth" &&
             q.Body.find("\"idname\":\"" + kName + "\",\"idcard\":\"" + kId + "\"") != std::string::npos;
  EXPECT_EQ(typed, 1);
  EXPECT_EQ(fake.RequestCount("/larch/notoken/realname/auth/status"), 1);

  // Every file the run left, read as bytes: the store and its write-ahead
  // log, the game log, analytics.jsonl, the program's output.
  std::vector<std::string> scanned;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    const std::string bytes = ReadAll(e.path());
    const std::string file = e.path().filename().string();
    scanned.push_back(file);
    EXPECT_EQ(bytes.find(kId), std::string::npos) << file;
    EXPECT_EQ(bytes.find(kId.substr(3, 13)), std::string::npos) << file;  // past what the mask shows
    EXPECT_EQ(bytes.find(kName), std::string::npos) << file;
    EXPECT_EQ(bytes.find(kName.substr(3)), std::string::npos) << file;
    if (file == "analytics.jsonl") {
      EXPECT_FALSE(bytes.empty());
    }
  }
  for (const char* f : {"prefs.sqlite3", "prefs.sqlite3-wal", "duckbrawl.log", "analytics.jsonl"})
    EXPECT_NE(std::find(scanned.begin(), scanned.end(), f), scanned.end()) << f;

  ASSERT_TRUE(eng::Prefs::Open(data));
  EXPECT_EQ(eng::Prefs::GetInt("isaAdult"), 1);
  EXPECT_EQ(eng::Prefs::GetString("idcard").rfind("sealed1:", 0), 0u);
  eng::Prefs::Close();

  // The next launch, with no identity to type: the adult is let in at once.
  fake.ClearRequests();
  const size_t before = r.Log.size();
  auto again = dbtest::RunAppUntilLog(Launch(data, fake.BaseUrl()), data, "boot: done", seen);
  ASSERT_TRUE(seen) << "exit " << again.ExitCode << "\n" << again.Stderr << again.Log.substr(before);
  const std::string log = again.Log.substr(before);
  EXPECT_NE(log.find("boot: loading"), std::string::npos);
  EXPECT_EQ(log.find("autoplay: sees the real-name form"), std::string::npos) << log;
  EXPECT_EQ(log.find("autoplay: tap InputName"), std::string::npos) << log;
  EXPECT_TRUE(fake.Requests().empty()) << fake.Requests()[0].Path;
}

// The game aborts at the submission, with core files allowed and a writable
// working folder: the kernel
// writes no core file, since it would hold the identity, and the crash
// reporter, already running, writes its report.
TEST(AutoplayIdentityTest, ACrashDuringTheSubmissionLeavesAReportAndNoCoreFile) {
  realnamefake::FakeRealNameService fake({.Age = 30});
  ASSERT_TRUE(fake.Start());
  const std::string data = dbtest::TempDir("autoplay-identity-crash");
  auto args = Launch(data, fake.BaseUrl());
  args.insert(args.end(), {"--autoplay-identity", kName + "," + kId});
  bool seen = false;
  auto r = dbtest::RunAppUntilLog(args, data, "autoplay: tap Btn_define", seen, 60, SIGABRT, [data] {
    rlimit limit{};
    getrlimit(RLIMIT_CORE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_CORE, &limit);
    if (chdir(data.c_str()) != 0) _exit(126);
  });
  ASSERT_TRUE(seen) << "exit " << r.ExitCode << "\n" << r.Stderr << r.Log;
  EXPECT_EQ(r.ExitCode, 128 + SIGABRT);
  int reports = 0;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    const std::string file = e.path().filename().string();
    EXPECT_NE(file.rfind("core", 0), 0u) << "a core file was written: " << file;
    reports += file.rfind("crash-", 0) == 0;
  }
  EXPECT_EQ(reports, 1);
}

// A malformed identity or one without the autoplayer stops the launch, and
// the message never repeats the value.
TEST(AutoplayIdentityTest, AMalformedIdentityStopsTheLaunchWithoutRepeatingIt) {
  const std::string data = dbtest::TempDir("autoplay-identity-bad");
  const std::vector<std::vector<std::string>> launches = {
      {"--headless", "--autoplay", "--autoplay-identity", kId, "--data-dir", data},
      {"--headless", "--autoplay-identity", kName + "," + kId, "--data-dir", data},
  };
  for (const auto& args : launches) {
    auto r = dbtest::RunApp(args, data);
    EXPECT_EQ(r.ExitCode, 1) << r.Stderr;
    EXPECT_NE(r.Stderr.find("--autoplay-identity"), std::string::npos) << r.Stderr;
    for (const std::string& out : {r.Stderr, r.Stdout, r.Log}) {
      EXPECT_EQ(out.find(kId), std::string::npos) << out;
      EXPECT_EQ(out.find(kName), std::string::npos) << out;
    }
  }
  // Written as one argument with '=', it is an unknown flag: named, not repeated.
  auto r = dbtest::RunApp({"--headless", "--autoplay", "--autoplay-identity=" + kName + "," + kId, "--data-dir", data}, data);
  EXPECT_EQ(r.ExitCode, 2);
  EXPECT_NE(r.Stderr.find("unknown flag --autoplay-identity"), std::string::npos) << r.Stderr;
  EXPECT_EQ(r.Stderr.find(kId), std::string::npos) << r.Stderr;
  EXPECT_EQ(r.Stderr.find(kName), std::string::npos) << r.Stderr;
}

}  // namespace
