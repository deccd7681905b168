#include <gtest/gtest.h>

#include <string>

#include "integration/AppRun.h"
#include "support/TestEnv.h"

namespace {

// `duckbrawl chapter` skips the boot, yet a fallen player is offered the
// same revive by video as in the game: the ad network (as --ads sets it) has
// a video loaded by the time the revive button is tapped.
TEST(ChapterCommandTest, RevivesByVideoWithTheBootsAdServices) {
  struct Case {
    const char* Ads;
    bool Revived;
  } cases[] = {{"watch", true}, {"close-early", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ads);
    std::string data = dbtest::TempDir(std::string("chapter-revive-") + c.Ads);
    dbtest::AppRun r = dbtest::RunApp({"chapter", "--headless", "--fixed-dt", "0.025", "--seed", "1", "--die-at", "2",
                                       "--seconds", "40", "--autoplay", "--autoplay-runs", "1", "--ads", c.Ads,
                                       "--data-dir", data},
                                      data);
    EXPECT_EQ(r.ExitCode, 0) << r.Stderr;
    const size_t tap = r.Log.find("autoplay: tap ReviveBtn");
    ASSERT_NE(tap, std::string::npos) << r.Log;
    EXPECT_NE(r.Log.find("Developer onRewardedVideoAdPlayStart", tap), std::string::npos) << r.Log;
    EXPECT_EQ(r.Log.find("------------------复活------------", tap) != std::string::npos, c.Revived) << r.Log;
  }
}

}  // namespace
