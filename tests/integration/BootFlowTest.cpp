#include <gtest/gtest.h>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

size_t Pos(const std::string& log, const std::string& text) {
  size_t p = log.find(text);
  EXPECT_NE(p, std::string::npos) << "missing in log: " << text;
  return p;
}

// A first launch goes home for now; the first chapter takes its place once
// the chapter mode exists.
TEST(BootFlowTest, HeadlessFirstLaunchBootsIntoTheHomeScene) {
  std::string data = dbtest::TempDir("boot");
  auto r = dbtest::RunApp({"--headless", "--frames", "400", "--fixed-dt", "0.025", "--data-dir", data}, data);
  ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
  size_t scene0 = Pos(r.Log, "load scene 0 Scenes/Boot");
  size_t wait = Pos(r.Log, "boot: waiting 5");
  size_t loading = Pos(r.Log, "boot: loading");
  size_t done = Pos(r.Log, "boot: done");
  size_t next = r.Log.find("load scene 1", done);
  EXPECT_NE(next, std::string::npos) << "no home scene after the boot";
  EXPECT_EQ(r.Log.find("load scene 2"), std::string::npos);
  EXPECT_LT(scene0, wait);
  EXPECT_LT(wait, loading);
  EXPECT_LT(loading, done);
  EXPECT_LT(done, next);
}

TEST(BootFlowTest, BadCommandLinesExitWithUsage) {
  std::string data = dbtest::TempDir("cli");
  for (auto args : std::vector<std::vector<std::string>>{
           {"--nope"}, {"--frames"}, {"--frames", "x"}, {"--fixed-dt", "0"}, {"nosuchcommand"}}) {
    auto r = dbtest::RunApp(args, data);
    EXPECT_EQ(r.ExitCode, 2) << args[0];
    EXPECT_NE(r.Stderr.find("usage: duckbrawl"), std::string::npos) << args[0];
  }
}

}  // namespace
