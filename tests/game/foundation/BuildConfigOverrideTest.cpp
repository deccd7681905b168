/*
 * Checks the KEY=VALUE overrides laid over the build settings. BuildConfig::SetOverrides takes a
 * list and returns either nothing or the reason for refusing it, and GUtil::GetBuildConfig then
 * shows the settings in force. The overrides are static state that would outlive a test, so the
 * fixture clears them on teardown. The settings record is kept between reads as well, so a test
 * that switches the resource root has to release it before reading and again when done.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/Resources.h"
#include "game/foundation/BuildConfig.h"
#include "game/foundation/GUtil.h"
#include "support/TestEnv.h"

using namespace game;

namespace {

class BuildConfigOverrideTest : public dbtest::EngineTest {
 protected:
  void TearDown() override {
    BuildConfig::ClearOverrides();
    dbtest::EngineTest::TearDown();
  }
};

TEST_F(BuildConfigOverrideTest, OverridesApplyOverTheResourceUntilCleared) {
  // A copy, not the returned handle, so the shipped values stay at hand for comparison once
  // overrides are applied.
  const auto shipped = *GUtil::GetBuildConfig();
  ASSERT_FALSE(shipped.IsAntiAdd);
  ASSERT_EQ(BuildConfig::SetOverrides({"IsAntiAdd=true", "RealNameBaseUrl=http://127.0.0.1:9/x?a=b=c",
                                       "_Channel=", "IsAntiAdd=false", "IsAntiAdd=true"}),
            std::nullopt);
  auto cfg = GUtil::GetBuildConfig();  // the kept record is read again
  ASSERT_TRUE(cfg);
  EXPECT_TRUE(cfg->IsAntiAdd);  // the last of repeated keys wins
  EXPECT_EQ(cfg->RealNameBaseUrl, "http://127.0.0.1:9/x?a=b=c");  // split at the first '='
  EXPECT_EQ(cfg->_Channel, "");
  EXPECT_EQ(cfg->RealNameGameId, shipped.RealNameGameId);  // untouched members stay
  EXPECT_EQ(GUtil::GetChannelType(), ChannelType::None);
  BuildConfig::ClearOverrides();
  EXPECT_FALSE(GUtil::GetBuildConfig()->IsAntiAdd);
}

TEST_F(BuildConfigOverrideTest, BadOverridesAreRefusedWholeWithTheReason) {
  // This accepted override is the one that must survive every refused list below.
  ASSERT_EQ(BuildConfig::SetOverrides({"_Channel=IOS"}), std::nullopt);
  struct Case {
    std::string Arg, ErrorPart;
  };
  // 1e308 and 1e39 are too large for a float, so they fail before the range check, while 3e9 fits
  // a float and fails only because it is above 120.
  const std::vector<Case> cases = {
      {"IsAntiAdd", "expected KEY=VALUE"},
      {"=true", "expected KEY=VALUE"},
      {"NoSuchKey=1", "no build setting 'NoSuchKey'"},
      {"isantiadd=true", "no build setting 'isantiadd'"},  // keys are exact
      {"IsAntiAdd=yes", "IsAntiAdd expected true or false, not 'yes'"},
      {"IsAntiAdd=1", "expected true or false"},
      {"IsAntiAdd=", "IsAntiAdd"},
      // Numbers outside their setting's range, or past what the member can hold.
      {"AdVideoSeconds=1e308", "AdVideoSeconds number out of range, not '1e308'"},
      {"AdVideoSeconds=3e9", "AdVideoSeconds must lie in 1..120, not '3e9'"},
      {"AdVideoSeconds=0", "must lie in 1..120"},
      {"AdFillRate=1.5", "AdFillRate must lie in 0..1"},
      {"AdFillRate=-0.01", "must lie in 0..1"},
      {"AdInitDelay=-1", "AdInitDelay must lie in 0..60"},
      {"AdLoadDelay=1e39", "number out of range"},
  };
  for (const auto& c : cases) {
    // The valid first entry is there to show that a refusal is total: if lists were applied entry
    // by entry, IsAntiAdd would be true at the end.
    auto err = BuildConfig::SetOverrides({"IsAntiAdd=true", c.Arg});
    ASSERT_TRUE(err) << c.Arg;
    EXPECT_NE(err->find(c.ErrorPart), std::string::npos) << c.Arg << ": " << *err;
  }
  EXPECT_NE(BuildConfig::SetOverrides({"Nope=1"})->find("IsAntiAdd"), std::string::npos);  // lists the known keys
  // A refused list leaves the earlier overrides in force.
  auto cfg = GUtil::GetBuildConfig();
  EXPECT_EQ(cfg->_Channel, "IOS");
  EXPECT_FALSE(cfg->IsAntiAdd);
}

TEST_F(BuildConfigOverrideTest, NumbersInRangeAreKeptAndASettingsFileOutOfRangeKeepsTheDefault) {
  // The limits themselves are accepted: 120 in 1..120, 0 in 0..1 and 60 in 0..60.
  ASSERT_EQ(BuildConfig::SetOverrides({"AdVideoSeconds=120", "AdFillRate=0", "AdInitDelay=60"}), std::nullopt);
  auto cfg = GUtil::GetBuildConfig();
  EXPECT_EQ(cfg->AdVideoSeconds, 120.0f);
  EXPECT_EQ(cfg->AdFillRate, 0.0f);
  EXPECT_EQ(cfg->AdInitDelay, 60.0f);
  BuildConfig::ClearOverrides();

  const std::string shippedRoot = eng::Resources::Root();
  const std::string dir = dbtest::TempDir("config-out-of-range");
  {
    // The stream lives in its own block so that it is closed, and the text written out, before the
    // settings are read.
    std::ofstream f(dir + "/BuildConfig.json");
    f << R"({"AdVideoSeconds": 3e9, "AdFillRate": 0.25, "AdLoadDelay": -5})";
  }
  eng::Resources::SetRoot(dir);
  GUtil::ReleaseBuildConfig();
  cfg = GUtil::GetBuildConfig();
  // The root goes back before the assertions, because a failed ASSERT leaves the test at once and
  // would keep the temporary folder in use.
  eng::Resources::SetRoot(shippedRoot);
  ASSERT_TRUE(cfg);
  // 3e9 and -5 each fall back to the member's default without spoiling the rest of the file.
  EXPECT_EQ(cfg->AdVideoSeconds, BuildConfig{}.AdVideoSeconds);
  EXPECT_EQ(cfg->AdLoadDelay, BuildConfig{}.AdLoadDelay);
  EXPECT_EQ(cfg->AdFillRate, 0.25f);  // members in range are read as they are
  // Drops the record read from the temporary folder, so the next reader loads the shipped one.
  GUtil::ReleaseBuildConfig();
}

}  // namespace
