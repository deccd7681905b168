#include "game/nettime/KorinMonitor.h"

#include <gtest/gtest.h>

#include "NetTimeFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/nettime/DeviceClock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/BuildConfig.h"
#include "game/nettime/NTPMgr.h"

namespace {

using dbtest::NtpReplyKind;
using game::KorinMonitor;
using game::NTPMgr;

class KorinMonitorTest : public dbtest::NetTimeTest {
 protected:
  void SetUp() override {
    NetTimeTest::SetUp();
    KorinMonitor::S_QuietPlaceHandler = [this] { return Quiet; };
  }
  void TearDown() override {
    KorinMonitor::S_QuietPlaceHandler = nullptr;
    game::BuildConfig::ClearOverrides();
    NetTimeTest::TearDown();
  }
  // The build that shows the pop-ups (read when the monitor starts).
  static void ShowPopUps() { ASSERT_FALSE(game::BuildConfig::SetOverrides({"ShowHealthPopUps=true"})); }
  KorinMonitor* StartMonitor() {
    KorinMonitor* k = KorinMonitor::Instance();
    EXPECT_NE(k, nullptr);
    if (!k) return nullptr;
    EXPECT_TRUE(k->NetErrorPopUp);
    EXPECT_TRUE(k->LocalTimeErrorPopUp);
    dbtest::StepFrames(1);  // Start
    return k;
  }
  static bool Shown(const eng::Ref<eng::GameObject>& go) { return go && go->ActiveSelf(); }
  bool Quiet = true;  // what the quiet-place handler answers
  eng::LogCapture Log;
  // A real tap on the middle of the pop-up, through the event system.
  static void Tap(const eng::Ref<eng::GameObject>& go) {
    dbtest::StepFrames(1);  // laid out
    eng::Vec3 w[4];
    go->GetComponent<eng::RectTransform>()->GetWorldCorners(w);
    eng::Vec3 c = (w[0] + w[2]) * 0.5f;
    eng::EventSystem::InjectTap(0, {c.x, c.y}, {c.x, c.y});
  }
};

TEST_F(KorinMonitorTest, StartSwitchesTheHeartbeatOnAndHidesBothPopUps) {
  NTPMgr* ntpMgr = NTPMgr::Instance();
  // With just the manager alive, five frames leave the heartbeat off; creating the monitor is what
  // changes that below.
  dbtest::StepFrames(5);
  EXPECT_FALSE(ntpMgr->IsHeartbeatOn());
  KorinMonitor* k = KorinMonitor::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(KorinMonitor::Instance(), k);
  // Both are forced on before the first frame, so finding them hidden afterwards proves that
  // starting hides them.
  k->NetErrorPopUp->SetActive(true);
  k->LocalTimeErrorPopUp->SetActive(true);
  dbtest::StepFrames(1);
  EXPECT_TRUE(ntpMgr->IsHeartbeatOn());
  EXPECT_FALSE(Shown(k->NetErrorPopUp));
  EXPECT_FALSE(Shown(k->LocalTimeErrorPopUp));
  // Unsynchronised, failing heartbeats keep the clock pop-up away: there is
  // nothing to compare the device clock with.
  ntp.Kind = NtpReplyKind::Silent;
  ASSERT_TRUE(StepUntilReal([&] { return ntp.Requests >= 1; }));
  EXPECT_FALSE(Shown(k->LocalTimeErrorPopUp));
}

// The shipped build keeps both pop-ups hidden whatever happens, also in a
// quiet place.
TEST_F(KorinMonitorTest, ByDefaultNeitherPopUpEverShows) {
  game::NTPSynchronizer::S_ReceiveTimeoutMs = 100;
  ntp.Kind = NtpReplyKind::WrongOrigin;
  NTPMgr* m = NTPMgr::Instance();
  m->DoSyncSessionDirect(nullptr);  // network time; the device clock far off it
  KorinMonitor* k = StartMonitor();
  ASSERT_TRUE(k);
  EXPECT_FALSE(k->CheckLocalTimeIsOk());
  ASSERT_TRUE(StepUntilReal([&] { return ntp.Requests >= 5; }, 20));
  dbtest::StepFrames(450);  // past the next check
  EXPECT_FALSE(Shown(k->NetErrorPopUp));
  EXPECT_FALSE(Shown(k->LocalTimeErrorPopUp));
  EXPECT_FALSE(Log.Contains(KorinMonitor::C_NetPopUpLog));
}

TEST_F(KorinMonitorTest, NetPopUpAfterThreeFailuresUntilTheNetworkReturns) {
  ShowPopUps();
  game::NTPSynchronizer::S_ReceiveTimeoutMs = 100;  // seven failures to wait through
  ntp.Kind = NtpReplyKind::WrongOrigin;
  KorinMonitor* k = StartMonitor();
  ASSERT_TRUE(k);
  ASSERT_TRUE(StepUntilReal([&] { return ntp.Requests == 3; }));
  EXPECT_FALSE(Shown(k->NetErrorPopUp));  // the third result is not in yet
  ASSERT_TRUE(StepUntilReal([&] { return Shown(k->NetErrorPopUp); }));
  EXPECT_EQ(ntp.Requests, 3);

  Tap(k->NetErrorPopUp);
  EXPECT_FALSE(Shown(k->NetErrorPopUp));
  ASSERT_TRUE(StepUntilReal([&] { return ntp.Requests == 5; }));
  dbtest::StepFrames(500);
  EXPECT_FALSE(Shown(k->NetErrorPopUp)) << "closed by the player, it stays closed while the network is down";

  ntp.Kind = NtpReplyKind::Good;
  const int before = ntp.Requests;
  ASSERT_TRUE(StepUntilReal([&] { return ntp.Requests == before + 1; }));
  ntp.Kind = NtpReplyKind::WrongOrigin;
  ASSERT_TRUE(StepUntilReal([&] { return Shown(k->NetErrorPopUp); }, 20));
  EXPECT_EQ(ntp.Requests, before + 4);  // a success, then three new failures

  // Leaving the quiet place (a fight, a window) hides it at once; back
  // there, the next check shows it again: it was not closed by the player.
  Quiet = false;
  dbtest::StepFrames(1);
  EXPECT_FALSE(Shown(k->NetErrorPopUp));
  dbtest::StepFrames(450);
  EXPECT_FALSE(Shown(k->NetErrorPopUp));
  Quiet = true;
  ASSERT_TRUE(StepUntilReal([&] { return Shown(k->NetErrorPopUp); }, 20));

  ntp.Kind = NtpReplyKind::Good;
  ASSERT_TRUE(StepUntilReal([&] { return !Shown(k->NetErrorPopUp); }));
}

TEST_F(KorinMonitorTest, ClockPopUpWhileTheDeviceClockIsHalfAnHourOff) {
  ShowPopUps();
  NTPMgr* m = NTPMgr::Instance();
  m->DoSyncSessionDirect(nullptr);  // network time NetNowSec(); the device says 1800000000
  KorinMonitor* k = StartMonitor();
  ASSERT_TRUE(k);
  EXPECT_FALSE(k->CheckLocalTimeIsOk());
  ASSERT_TRUE(StepUntilReal([&] { return Shown(k->LocalTimeErrorPopUp); }));
  EXPECT_FALSE(Shown(k->NetErrorPopUp));

  // Within 1800 s counts as right.
  game::DeviceClock::SetSource([m] { return (m->GetCurNTPTimeStampSec() + 1800) * 1000; });
  EXPECT_TRUE(k->CheckLocalTimeIsOk());
  ASSERT_TRUE(StepUntilReal([&] { return !Shown(k->LocalTimeErrorPopUp); }));

  game::DeviceClock::SetSource([m] { return (m->GetCurNTPTimeStampSec() - 1801) * 1000; });
  EXPECT_FALSE(k->CheckLocalTimeIsOk());
  ASSERT_TRUE(StepUntilReal([&] { return Shown(k->LocalTimeErrorPopUp); }));
  Tap(k->LocalTimeErrorPopUp);
  const int before = ntp.Requests;
  ASSERT_TRUE(StepUntilReal([&] { return ntp.Requests == before + 2; }));
  dbtest::StepFrames(450);
  EXPECT_FALSE(Shown(k->LocalTimeErrorPopUp)) << "closed by the player";
}

TEST_F(KorinMonitorTest, FpsCounterOnlyWhenAsked) {
  KorinMonitor* k = StartMonitor();
  ASSERT_TRUE(k && k->FpsLabel);
  dbtest::StepFrames(60);
  EXPECT_FALSE(k->FpsLabel->GetGameObject()->ActiveSelf());
  EXPECT_EQ(k->Fps(), 0);

  k->IsShowFPS = true;
  // 19 frames of 1/40 s are 0.475 s.
  dbtest::StepFrames(19);  // under half a second since it was switched on: no measurement yet
  EXPECT_EQ(k->Fps(), 0);
  dbtest::StepFrames(40);
  EXPECT_NEAR(k->Fps(), 40, 1);  // frames of 1/40 s
  EXPECT_TRUE(k->FpsLabel->GetGameObject()->ActiveSelf());
  EXPECT_EQ(k->FpsLabel->GetText().rfind("FPS:", 0), 0u);
  // Position 4 is just past "FPS:", where the number starts.
  EXPECT_NEAR(std::stof(k->FpsLabel->GetText().substr(4)), k->Fps(), 0.01);
}

}  // namespace
