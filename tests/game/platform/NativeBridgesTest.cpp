/*
 * Checks three device-facing features by what they leave behind: the privacy panel's consent flag,
 * the vibration and shake switches, and an object that shows in one channel. Taps go through the
 * event system instead of calling button handlers, so layout and hit testing take part.
 * Preferences and build overrides are shared state, so the channel test clears its overrides at
 * the end.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/device/Haptics.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/foundation/BuildConfig.h"
#include "game/foundation/GUtil.h"
#include "game/platform/NativeMgr.h"
#include "game/platform/OnlyDisplayInDy.h"
#include "game/platform/PrivacyPolicyPanel.h"
#include "game/ui/UIButton.h"
#include "game/platform/PlatformTestEnv.h"

namespace {

using namespace game;

class NativeBridgesTest : public platformtest::PlatformTest {
 protected:
  // The assertion leaves only this helper when the button is null; the test that called it goes
  // on. The injected tap is handled during the stepped frame, so callers see its effect on return.
  void Tap(UIButton* b) {
    ASSERT_NE(b, nullptr);
    eng::Vec2 at = uitest::ScreenCenter(b->GetGameObject()->GetComponent<eng::RectTransform>());
    eng::EventSystem::InjectTap(0, at, at);
    dbtest::StepFrames(1);
  }
  uitest::ScreenScope _screen{1080, 1920};
};

TEST_F(NativeBridgesTest, TheFirstLaunchWaitsForConsentAndDecliningOnlyShowsTheNotice) {
  PrivacyPolicyPanel* panel = PrivacyPolicyPanel::GetInstance();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->IsShown());
  int agreed = 0;
  panel->ShowPrivacyPolicyPanel([&] { ++agreed; });
  dbtest::StepFrames(2);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_TRUE(Log.Contains("waiting for the player to agree"));

  Tap(panel->Btn_disagree.Get());
  EXPECT_TRUE(panel->IsTipShown());
  // A frame is 0.025 s. With the one inside Tap this makes 41 frames, 1.025 s; the ten below bring
  // it to 1.275 s.
  dbtest::StepFrames(40);  // 1 s: still there
  EXPECT_TRUE(panel->IsTipShown());
  dbtest::StepFrames(10);  // past 1.2 s of game time
  EXPECT_FALSE(panel->IsTipShown());
  EXPECT_EQ(agreed, 0);
  EXPECT_EQ(eng::Prefs::GetInt(PrivacyPolicyPanel::C_PolicyFlagKey), 0);

  Tap(panel->Btn_agree.Get());
  EXPECT_EQ(agreed, 1);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_EQ(panel->IShowTip, 1);
  EXPECT_EQ(eng::Prefs::GetInt(PrivacyPolicyPanel::C_PolicyFlagKey), 1);

  // The next launch: no panel, the boot goes on at once.
  dbtest::ResetWorld();
  int next = 0;
  PrivacyPolicyPanel* again = PrivacyPolicyPanel::GetInstance();
  again->ShowPrivacyPolicyPanel([&] { ++next; });
  EXPECT_EQ(next, 1);
  dbtest::StepFrames(1);
  EXPECT_FALSE(again->IsShown());
}

TEST_F(NativeBridgesTest, VibrationFollowsItsStoredSwitch) {
  eng::Prefs::SetInt(NativeMgr::C_VibrateKey, 0);
  NativeMgr* n = NativeMgr::Instance();
  EXPECT_EQ(NativeMgr::S_VibrateOpenFlag, 0);
  EXPECT_EQ(NativeMgr::S_ShakeOpenFlag, 1);  // the default
  int before = eng::Haptics::RequestCount();
  n->DoVibrate();
  EXPECT_EQ(eng::Haptics::RequestCount(), before);
  n->SetVibrateFlag(1);
  EXPECT_TRUE(Log.Contains("开启震动"));
  n->DoVibrate();
  EXPECT_EQ(eng::Haptics::RequestCount(), before + 1);
  n->SetShakeFlag(0);
  // The fallback of 1 is the opposite of the expected 0, so a missing key would fail here.
  EXPECT_EQ(eng::Prefs::GetInt(NativeMgr::C_ShakeKey, 1), 0);
  n->SetVibrateFlag(0);
  EXPECT_TRUE(Log.Contains("关闭震动"));
  EXPECT_EQ(eng::Prefs::GetInt(NativeMgr::C_VibrateKey, 1), 0);
}

TEST_F(NativeBridgesTest, DouyinOnlyObjectsShowOnlyInThatChannel) {
  for (const char* channel : {"Taptap", "DYMiniGame"}) {
    ASSERT_FALSE(BuildConfig::SetOverrides({std::string("_Channel=") + channel}).has_value());
    GUtil::ReleaseBuildConfig();
    auto* go = eng::GameObject::Create("DyOnly");
    // Inactive while the component is added, so the component first becomes active with the
    // object, under the channel set above.
    go->SetActive(false);
    go->AddComponent<OnlyDisplayInDy>();
    go->SetActive(true);
    EXPECT_EQ(go->ActiveSelf(), std::string(channel) == "DYMiniGame") << channel;
  }
  BuildConfig::ClearOverrides();
  GUtil::ReleaseBuildConfig();
}

}  // namespace
