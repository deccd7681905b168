/*
 * Drives the simulated ad network through init, load and show, and checks what its listener hears.
 * A test picks a mode in Start, advances time by whole frames and compares the recorded calls;
 * Take empties the record, so a comparison covers what came since the previous Take. The network's
 * state is static, so the fixture resets it before and after each test, and tests that change
 * modes reset it in between.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/ads/AdOverlay.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTestHelpers.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

const std::string kPid = "rv-1";

// Records every notification with the thread it came on.
struct Recorder : AdInitListener, RewardedVideoListener {
  std::mutex M;
  std::vector<std::string> Calls;
  std::vector<std::thread::id> Threads;
  // Locked because notifications arrive on the network's thread while the test thread reads the
  // record.
  void Add(const std::string& s) {
    std::lock_guard lock(M);
    Calls.push_back(s);
    Threads.push_back(std::this_thread::get_id());
  }
  // Threads is not cleared, so a later thread check still covers calls already taken.
  std::vector<std::string> Take() {
    std::lock_guard lock(M);
    auto c = Calls;
    Calls.clear();
    return c;
  }
  void OnSdkInitSuccess() override { Add("init"); }
  void OnSdkInitFail(const std::string& m) override { Add("init-fail"); }
  void OnRewardedVideoAdLoaded(const std::string& p) override { Add("loaded"); }
  void OnRewardedVideoAdLoadFail(const std::string& p, const std::string& e) override { Add("load-fail"); }
  void OnRewardedVideoAdPlayStart(const std::string& p) override { Add("start"); }
  void OnRewardedVideoAdPlayEnd(const std::string& p) override { Add("end"); }
  void OnRewardedVideoAdPlayFail(const std::string& p, const std::string& e) override { Add("play-fail"); }
  void OnRewardedVideoAdPlayClicked(const std::string& p) override { Add("click"); }
  void OnReward(const std::string& p) override { Add("reward"); }
  void OnRewardedVideoAdPlayClosed(const std::string& p) override { Add("close"); }
};

class AdNetworkTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    EventSystem::Reset();
    AdNetwork::Reset();
  }
  void TearDown() override {
    AdNetwork::Reset();
    dbtest::EngineTest::TearDown();
  }
  // Inits with mode and waits for the answer.
  void Start(AdNetworkMode mode, float fill = 1.f) {
    AdNetworkSettings s;
    s.Mode = mode;
    s.InitDelay = 0.1f;
    s.LoadDelay = 0.2f;
    s.FillRate = fill;
    s.VideoSeconds = 1.0f;
    s.EndCardSeconds = 0.25f;
    // Set before Init, so that the mode and the delays already hold for the init answer.
    AdNetwork::Configure(s);
    AdNetwork::Init("a6f2c81d09e4b7", "3cb3ab1e92c63c8dda314f1b33cce978", Rec);
    AdNetwork::SetRewardedVideoListener(Rec);
    // These six frames must outlast InitDelay, and the ten in LoadAndWait must outlast LoadDelay;
    // raising a delay means raising its frame count.
    dbtest::StepFrames(6);
  }
  void LoadAndWait() {
    AdNetwork::LoadRewardedVideo(kPid, {});
    dbtest::StepFrames(10);
  }
  std::shared_ptr<Recorder> Rec = std::make_shared<Recorder>();
  LogCapture _log;
  uitest::ScreenScope _screen{1080, 1920};
};

TEST_F(AdNetworkTest, InitAndLoadAnswerLaterOnTheNetworksOwnThread) {
  Start(AdNetworkMode::Watch);
  EXPECT_EQ(Rec->Take(), std::vector<std::string>{"init"});
  // After a good init an unloaded placement reports both flags as false, unlike the empty string
  // that follows a failed init.
  EXPECT_EQ(AdNetwork::CheckRewardedVideoStatus(kPid), R"({"isLoading":false,"isReady":false})");
  AdNetwork::LoadRewardedVideo(kPid, {});
  EXPECT_EQ(AdNetwork::CheckRewardedVideoStatus(kPid), R"({"isLoading":true,"isReady":false})");
  AdNetwork::LoadRewardedVideo(kPid, {});  // already loading: no second load
  dbtest::StepFrames(10);
  EXPECT_EQ(AdNetwork::LoadRequestCount(), 1);
  EXPECT_TRUE(AdNetwork::HasRewardedVideo(kPid));
  EXPECT_EQ(Rec->Take(), std::vector<std::string>{"loaded"});
  // Two entries are checked here, the init answer and the loaded one.
  for (auto id : Rec->Threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST_F(AdNetworkTest, BrokenNetworksAnswerWithFailures) {
  Start(AdNetworkMode::NoInit);
  EXPECT_EQ(Rec->Take(), std::vector<std::string>{"init-fail"});
  EXPECT_EQ(AdNetwork::CheckRewardedVideoStatus(kPid), "");
  AdNetwork::Reset();

  Start(AdNetworkMode::NoFill);
  // Discards the init answer, so the comparison below holds the load and show results alone.
  Rec->Take();
  LoadAndWait();
  EXPECT_FALSE(AdNetwork::HasRewardedVideo(kPid));
  AdNetwork::ShowRewardedVideo(kPid);  // nothing to show
  dbtest::StepFrames(2);
  EXPECT_EQ(Rec->Take(), (std::vector<std::string>{"load-fail", "play-fail"}));
  EXPECT_EQ(AdNetwork::ShowingOverlay(), nullptr);
}

TEST_F(AdNetworkTest, FillRateDecidesHowManyLoadsFill) {
  Start(AdNetworkMode::Watch, 0.5f);
  int filled = 0;
  for (int i = 0; i < 40; ++i) {
    // Each load uses its own placement id, because a second load of one that is still loading
    // would be ignored.
    std::string pid = "p" + std::to_string(i);
    AdNetwork::LoadRewardedVideo(pid, {});
  }
  dbtest::StepFrames(10);
  for (int i = 0; i < 40; ++i) filled += AdNetwork::HasRewardedVideo("p" + std::to_string(i)) ? 1 : 0;
  // About 20 of 40 loads should fill at a rate of 0.5. The bounds accept 9 to 31, wide enough for
  // chance yet still failing when nearly all or nearly none fill.
  EXPECT_GT(filled, 8);
  EXPECT_LT(filled, 32);
}

// Each viewer mode gives its own notifications, in this order.
TEST_F(AdNetworkTest, AShowingSendsItsNotificationsInOrder) {
  struct Case {
    AdNetworkMode Mode;
    std::vector<std::string> Calls;
  } cases[] = {
      {AdNetworkMode::Watch, {"start", "reward", "end", "close"}},
      {AdNetworkMode::CloseEarly, {"start", "close"}},
      {AdNetworkMode::Fail, {"play-fail", "close"}},
  };
  for (auto& c : cases) {
    // Each round needs a fresh network, since the mode is chosen at init and the previous round
    // left one running.
    AdNetwork::Reset();
    Start(c.Mode);
    LoadAndWait();
    Rec->Take();
    AdNetwork::ShowRewardedVideo(kPid);
    EXPECT_FALSE(AdNetwork::HasRewardedVideo(kPid));  // a video plays once
    // Long enough for the 1 second video and the 0.25 second end card to run out, as the overlay
    // must be gone afterwards.
    dbtest::StepFrames(80);
    EXPECT_EQ(Rec->Take(), c.Calls) << AdNetworkModeText(c.Mode);
    EXPECT_EQ(AdNetwork::ShowingOverlay(), nullptr) << AdNetworkModeText(c.Mode);
  }
}

TEST_F(AdNetworkTest, TheOverlayCountsDownAndItsButtonsReport) {
  Start(AdNetworkMode::Watch);
  LoadAndWait();
  Rec->Take();
  AdNetwork::ShowRewardedVideo(kPid);
  // One frame lets the overlay start while nearly the whole video is still ahead.
  dbtest::StepFrames(1);
  AdOverlay* o = AdNetwork::ShowingOverlay();
  ASSERT_NE(o, nullptr);
  // Slightly less than a second may be left by now, and the text must still say 1 and not 0.
  EXPECT_EQ(o->CountdownText(), "1 秒后获得奖励");
  ASSERT_TRUE(o->EndCard);
  EXPECT_FALSE(o->EndCard->ActiveSelf());

  // A tap on the video is a click on the ad; a tap on close ends it unpaid.
  auto* video = World::Find("HouseAd/Video");
  ASSERT_NE(video, nullptr);
  // The tap lands 300 below or above the centre, depending on the axis, and still has to count as
  // a click on the video.
  EventSystem::InjectTap(0, uitest::ScreenCenter(video->GetComponent<RectTransform>()) + Vec2(0, -300),
                         uitest::ScreenCenter(video->GetComponent<RectTransform>()) + Vec2(0, -300));
  ASSERT_TRUE(o->CloseButton);
  Vec2 close = uitest::ScreenCenter(o->CloseButton->GetComponent<RectTransform>());
  // Both taps are queued before any frame runs, so the click has to be reported ahead of the
  // close.
  EventSystem::InjectTap(0, close, close);
  dbtest::StepFrames(2);
  // Neither "reward" nor "end" appears, because the video was closed before it had finished.
  EXPECT_EQ(Rec->Take(), (std::vector<std::string>{"start", "click", "close"}));
  EXPECT_EQ(AdNetwork::ShowingOverlay(), nullptr);
}

}  // namespace
