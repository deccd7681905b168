/*
 * Plays each named moment of the preview command headless and requires a zero exit code with no
 * error mark in stderr or the log. An unknown moment must be refused with exit code 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

// The chapter windows and stage build from their shipped templates and play
// through their moments without a single error.
TEST(PveUiPreviewTest, EveryMomentRunsCleanHeadless) {
  // Frame counts fit each moment: at 0.025 s, 150 frames are 3.75 s, 120 are 3 s and 10 are 0.25
  // s.
  struct {
    const char* Show;
    const char* Frames;
  } cases[] = {{"dead", "150"}, {"mult", "10"}, {"won", "10"}, {"intro", "120"}};
  for (const auto& c : cases) {
    std::string data = dbtest::TempDir(std::string("pve-ui-preview-") + c.Show);
    dbtest::AppRun r = dbtest::RunApp(
        {"pve-ui-preview", "--show", c.Show, "--headless", "--frames", c.Frames, "--fixed-dt", "0.025", "--data-dir", data},
        data);
    EXPECT_EQ(r.ExitCode, 0) << c.Show << r.Stderr;
    EXPECT_EQ(r.Stderr.find("[E]"), std::string::npos) << c.Show << r.Stderr;
    EXPECT_EQ(r.Log.find("[E]"), std::string::npos) << c.Show << r.Log;
  }
  std::string data = dbtest::TempDir("pve-ui-preview-bad");
  dbtest::AppRun bad = dbtest::RunApp({"pve-ui-preview", "--show", "nothing", "--headless", "--data-dir", data}, data);
  EXPECT_EQ(bad.ExitCode, 2);
}

}  // namespace
