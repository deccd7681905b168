#include <gtest/gtest.h>

#include <string>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

// The HUD preview builds its scene from the shipped HUD, skins and effects
// and plays its blows without a single error.
TEST(HudPreviewTest, RunsCleanHeadless) {
  std::string data = dbtest::TempDir("hud-preview");
  dbtest::AppRun r =
      dbtest::RunApp({"hud-preview", "--headless", "--frames", "40", "--fixed-dt", "0.025", "--data-dir", data}, data);
  EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
  EXPECT_EQ(r.Stderr.find("[E]"), std::string::npos) << r.Stderr;
  EXPECT_EQ(r.Log.find("[E]"), std::string::npos) << r.Log;
}

}  // namespace
