/*
 * Checks the network-time steps of the boot: their place in the ordered list, and that the sync
 * routine lets frames pass while it waits and leaves its result in NTPMgr. The routine is started
 * on a bare component and stepped until it ends, with the fixture's fake NTP server and HTTP reply
 * deciding the outcome.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "NetTimeFixture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/foundation/BootSteps.h"
#include "game/nettime/KorinMonitor.h"
#include "game/nettime/NTPMgr.h"
#include "game/nettime/NetTimeBootSteps.h"

namespace {

using dbtest::NtpReplyKind;
using game::NTPMgr;
using game::NTPSyncSource;

// Routines are started on a component, so an empty one is enough to host the sync.
struct BootHost : eng::Component {};

class NetTimeBootStepsTest : public dbtest::NetTimeTest {};

TEST_F(NetTimeBootStepsTest, StepsTwoAndThreeAreRegisteredInOrder) {
  auto steps = game::BootSteps::Ordered();
  auto at = [&](const std::string& name) {
    return std::find_if(steps.begin(), steps.end(), [&](const game::BootStep& s) { return s.Name == name; });
  };
  auto sync = at("NTPMgr.DoSyncSessionDirect"), monitor = at("KorinMonitor.Instance");
  // An unknown name yields end(), so both iterators are asserted before they are dereferenced.
  ASSERT_NE(sync, steps.end());
  ASSERT_NE(monitor, steps.end());
  EXPECT_EQ(sync->Order, 2);
  EXPECT_EQ(monitor->Order, 3);
  EXPECT_TRUE(sync->RunRoutine);
  monitor->Run();
  ASSERT_TRUE(game::KorinMonitor::HasInstance());
  // Run creates the monitor at once, but the heartbeat is switched on in its Start, one frame
  // later.
  dbtest::StepFrames(1);
  EXPECT_TRUE(NTPMgr::Instance()->IsHeartbeatOn());
}

TEST_F(NetTimeBootStepsTest, FramesGoOnWhileTheSyncWaitsForAnUnansweredServer) {
  ntp.Kind = NtpReplyKind::Silent;
  // With NTP silent and this body refused, neither source gives a time and the device clock
  // remains.
  SetHttpReply("error");
  auto* host = eng::GameObject::Create("boot")->AddComponent<BootHost>();
  const uint64_t startFrame = eng::Time::FrameCount();
  auto routine = host->StartRoutine(game::NetTimeBootSteps::SyncNetworkTime(true));
  ASSERT_TRUE(StepUntilReal([&] { return !routine.IsRunning(); }));
  EXPECT_GT(eng::Time::FrameCount() - startFrame, 20u) << "the boot kept drawing while it waited";
  EXPECT_EQ(ntp.Requests, 1);
  EXPECT_EQ(httpRequests, 1);
  EXPECT_EQ(NTPMgr::Instance()->TimeSource(), NTPSyncSource::Device);
  EXPECT_EQ(NTPMgr::Instance()->GetCurNTPTimeStampSec(), C_DeviceMs / 1000);
}

TEST_F(NetTimeBootStepsTest, SyncResultIsTakenOnTheMainThread) {
  for (bool frameByFrame : {true, false}) {
    auto* host = eng::GameObject::Create("boot")->AddComponent<BootHost>();
    auto routine = host->StartRoutine(game::NetTimeBootSteps::SyncNetworkTime(frameByFrame));
    ASSERT_TRUE(StepUntilReal([&] { return !routine.IsRunning(); }));
    EXPECT_EQ(NTPMgr::Instance()->TimeSource(), NTPSyncSource::Ntp);
    EXPECT_EQ(NTPMgr::Instance()->CurTimeInfo().SvrTimeStamp, dbtest::NetNowSec());
  }
}

}  // namespace
