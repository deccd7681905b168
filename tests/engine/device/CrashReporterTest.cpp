/*
 * Crashes child processes on purpose and then reads the reports they leave in a temporary folder.
 * Each child installs the reporter and raises a signal, and the parent checks the text of the
 * files and that AnnouncePrevious logs each report only once without deleting it. A separate small
 * test covers the request counter for vibration.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/device/CrashReporter.h"
#include "engine/device/Haptics.h"
#include "support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

// The order of directory entries is unspecified, so callers must not tie a file to a particular
// crash.
std::vector<fs::path> Reports(const std::string& dir) {
  std::vector<fs::path> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path());
  return out;
}

TEST(CrashReporterTest, AFatalSignalLeavesAReportThatTheNextLaunchAnnouncesOnce) {
  std::string dir = dbtest::TempDir("crashes");
  for (int sig : {SIGSEGV, SIGABRT}) {
    // The block runs in a child process, which must still die of the raised signal after the
    // report is written.
    EXPECT_EXIT(
        {
          eng::CrashReporter::Install(dir, "a1b2c3d4e5");
          std::raise(sig);
        },
        testing::KilledBySignal(sig), "");
  }
  auto files = Reports(dir);
  ASSERT_EQ(files.size(), 2u);
  std::string all;
  for (auto& f : files) {
    std::ifstream in(f);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    EXPECT_NE(text.find("time: "), std::string::npos);
    EXPECT_NE(text.find("app: a1b2c3d4e5"), std::string::npos);
    // A stack trace follows: at least a few frames, one per line.
    size_t stack = text.find("stack:\n");
    ASSERT_NE(stack, std::string::npos);
    // The "stack:" line supplies one of the newlines, so four mean at least three lines of frames.
    EXPECT_GE(std::count(text.begin() + static_cast<long>(stack), text.end(), '\n'), 4);
    all += text;
  }
  EXPECT_NE(all.find("signal: 11 (SIGSEGV)"), std::string::npos);
  EXPECT_NE(all.find("signal: 6 (SIGABRT)"), std::string::npos);

  eng::LogCapture log;
  EXPECT_EQ(eng::CrashReporter::AnnouncePrevious(dir).size(), 2u);
  EXPECT_EQ(log.Count("the last run crashed"), 2);
  EXPECT_TRUE(eng::CrashReporter::AnnouncePrevious(dir).empty());  // each report once
  EXPECT_EQ(Reports(dir).size(), 2u);                                // and kept
}

TEST(HapticsTest, HeadlessRunsCountRequestsButFeelNothing) {
  // The counter may already have moved, so only the difference is checked.
  int before = eng::Haptics::RequestCount();
  EXPECT_FALSE(eng::Haptics::Vibrate(40));
  EXPECT_EQ(eng::Haptics::RequestCount(), before + 1);
}

}  // namespace
