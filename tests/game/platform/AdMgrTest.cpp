/*
 * Shows rewarded videos through AdMgr with the ad network in a chosen mode and checks what the
 * caller, the saved counters, the analytics events and the sound volume see. A test sets the mode
 * first, then creates the managers, waits for a loaded video, shows it and steps frames until it
 * has ended. The answer arrives through a callback into an Outcome, either before ShowAd returns
 * or in a later frame. The main rule checked is that a rewarded showing is answered exactly once,
 * whether or not it pays.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/core/MainThreadQueue.h"
#include "game/platform/AdMgr.h"
#include "game/platform/SdkMgr.h"
#include "game/ui/AudioService.h"
#include "game/platform/PlatformTestEnv.h"

namespace {

using namespace game;

// Counts the answers as well as keeping the last one, so that a second answer to the same showing
// is noticed. The callback holds a reference to it, so it must outlive the showing.
struct Outcome {
  int Calls = 0;
  AdSessionResult Last;
  std::thread::id Thread;
};

class AdMgrTest : public platformtest::PlatformTest {
 protected:
  // The manager, with a video loaded in the background.
  AdMgr* Ready() {
    // A video has to be loaded before a test calls Show, because without one ShowAd answers at
    // once with no reward. The wait is bounded by 200 steps.
    SdkMgr::Instance();
    AdMgr* m = AdMgr::Instance();
    EXPECT_TRUE(dbtest::StepUntil([] { return TopOnSdk::Instance()->HaveVideo(); }, 200));
    Events.clear();  // the analytics start's own event
    return m;
  }
  bool Show(Outcome& o) {
    return AdMgr::Instance()->ShowAd(AdType::RewardVideo, "", [&o](const AdSessionResult& r) {
      ++o.Calls;
      o.Last = r;
      o.Thread = std::this_thread::get_id();
    }, "tag");
  }
  // Plays the showing out (the video lasts one second).
  void PlayOut() { dbtest::StepFrames(90); }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& e : Events) n += e.Name == name;
    return n;
  }
};

TEST_F(AdMgrTest, NoVideoReadyAnswersAtOnceWithNoReward) {
  SdkMgr::Instance();
  AdMgr::Instance();  // the network has not even answered its init
  Outcome o;
  // The return value is true even though nothing is shown, so a caller has to read the result in
  // the callback.
  EXPECT_TRUE(Show(o));
  EXPECT_EQ(o.Calls, 1);  // before ShowAd returned
  EXPECT_EQ(o.Last.AdType, AdType::RewardVideo);
  EXPECT_FALSE(o.Last.IsRewardEfftive);
  EXPECT_FALSE(o.Last.IsError);
  // Runs on for the length of a video to catch a late second answer.
  PlayOut();
  EXPECT_EQ(o.Calls, 1);
  EXPECT_EQ(eng::Prefs::GetInt(AdMgr::C_AllKey), 0);
}

TEST_F(AdMgrTest, AWatchedVideoPaysOnceCountsOnceAndMutesWhilePlaying) {
  AudioService::Instance();
  AdMgr* m = Ready();
  Outcome o;
  // Taken before the showing in whole seconds, as a lower limit for the saved time of the last ad.
  int64_t before = std::time(nullptr);
  EXPECT_TRUE(Show(o));
  // Three frames in, the video is on screen: no answer yet, and the sound is muted.
  dbtest::StepFrames(3);
  EXPECT_EQ(o.Calls, 0);
  EXPECT_TRUE(TopOnSdk::Instance()->isShowAd);
  EXPECT_EQ(eng::AudioListener::Volume(), 0.f);
  PlayOut();
  EXPECT_EQ(o.Calls, 1);
  EXPECT_TRUE(o.Last.IsRewardEfftive);
  EXPECT_FALSE(o.Last.IsError);
  EXPECT_EQ(o.Thread, std::this_thread::get_id());
  EXPECT_EQ(eng::AudioListener::Volume(), 1.f);
  EXPECT_FALSE(TopOnSdk::Instance()->isShowAd);
  // The manager's own counter and the saved one must agree.
  EXPECT_EQ(m->TodayRVFinishedCnt, 1);
  EXPECT_EQ(eng::Prefs::GetInt(AdMgr::C_TodayKey), 1);
  EXPECT_EQ(eng::Prefs::GetInt(AdMgr::C_AllKey), 1);
  EXPECT_GE(eng::Prefs::GetInt(AdMgr::C_LastTimeKey), before);
  // Click, show and complete send one ADEvent each; the fourth event comes from this being the
  // first completed video in a fresh store.
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"ADEvent", "ADEvent", "ADEvent", "ADEventFirst"}));
  ASSERT_EQ(Events.size(), 4u);
  EXPECT_EQ(Events[0].Attrs[0].second, "ClickAdBtn");
  EXPECT_EQ(Events[1].Attrs[0].second, "ShowAdWnd");
  EXPECT_EQ(Events[2].Attrs[0].second, "CompleteAd");
  EXPECT_EQ(Events[2].Attrs[1], (std::pair<std::string, std::string>{"type", "tag"}));
  // The adapter's notices ran on the main thread in the network's order.
  auto lines = Log.Lines();
  // Gives the index of the first log line containing the text, or -1 when there is none, so that
  // the order of two notices becomes a comparison of numbers.
  auto at = [&](const std::string& t) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].Text.find(t) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  EXPECT_LT(at("onRewardedVideoAdPlayStart"), at("onRewarded------"));
  EXPECT_LT(at("onRewarded------"), at("onRewardedVideoAdPlayEnd"));
  EXPECT_LT(at("onRewardedVideoAdPlayEnd"), at("onRewardedVideoAdPlayClosed------isReward:True"));
  // A normal showing logs no error.
  for (const auto& l : lines) EXPECT_NE(l.Level, eng::LogLevel::Error) << l.Text;
}

// Closing early and a failed play both end the showing unpaid, each with
// exactly one answer and one count (a failed play is followed by a close).
TEST_F(AdMgrTest, UnpaidEndingsAnswerOnceAndCountOnce) {
  struct Case {
    eng::AdNetworkMode Mode;
    bool IsError;
  } cases[] = {{eng::AdNetworkMode::CloseEarly, false}, {eng::AdNetworkMode::Fail, true}};
  for (auto& c : cases) {
    // Both modes run in one test, so the managers, the network, the saved counters and the
    // captured events are all cleared in between. Without that the second mode would start from
    // the first one's count and the expected 1 would become 2.
    dbtest::ResetWorld();
    eng::AdNetwork::Reset();
    eng::Prefs::DeleteAll();
    Events.clear();
    // Chosen before Ready creates the managers, so that they start with this mode.
    UseNetwork(c.Mode);
    Ready();
    Outcome o;
    Show(o);
    PlayOut();
    EXPECT_EQ(o.Calls, 1) << eng::AdNetworkModeText(c.Mode);
    EXPECT_FALSE(o.Last.IsRewardEfftive);
    EXPECT_EQ(o.Last.IsError, c.IsError);
    // The total counts showings that ended, paid or not; the ordinal event below is reserved for
    // completed ones.
    EXPECT_EQ(eng::Prefs::GetInt(AdMgr::C_AllKey), 1) << eng::AdNetworkModeText(c.Mode);
    EXPECT_EQ(Count("ADEventFirst"), 0);
    // A session left open would keep the one place for a video taken.
    EXPECT_FALSE(TopOnSdk::Instance()->HasOpenSession());
  }
}

TEST_F(AdMgrTest, TheRecordingBuildGrantsAtOnceAndCountsNothing) {
  BuildSwitches::SetDyRecordScreenVersionForTest(true);
  // A video is ready here, so the instant reward comes from the switch and not from a lack of ads.
  Ready();
  Outcome o;
  EXPECT_TRUE(Show(o));
  EXPECT_EQ(o.Calls, 1);
  EXPECT_TRUE(o.Last.IsRewardEfftive);
  PlayOut();
  EXPECT_EQ(eng::Prefs::GetInt(AdMgr::C_AllKey), 0);
  EXPECT_EQ(eng::AdNetwork::ShowingOverlay(), nullptr);
  // The switch is static and outlives the test object, so it is put back.
  BuildSwitches::SetDyRecordScreenVersionForTest(false);
}

TEST_F(AdMgrTest, ASecondTapWhileAVideoPlaysDoesNotTakeOverTheFirst) {
  Ready();
  Outcome first, second;
  Show(first);
  Show(second);  // the tap came twice: the one video is taken
  // The second caller is refused at once and is not queued. The first caller's callback stays in
  // place and gets the reward when the video ends.
  EXPECT_EQ(second.Calls, 1);
  EXPECT_FALSE(second.Last.IsRewardEfftive);
  PlayOut();
  EXPECT_EQ(first.Calls, 1);
  EXPECT_TRUE(first.Last.IsRewardEfftive);
  EXPECT_EQ(second.Calls, 1);
  EXPECT_EQ(eng::Prefs::GetInt(AdMgr::C_AllKey), 1);
}

TEST_F(AdMgrTest, OtherFormatsShowNothingAndNeverAnswer) {
  Ready();
  Outcome o;
  // ShowAd returns true for these formats but leaves the callback uncalled, so code that waits for
  // an answer must ask for a rewarded video.
  for (AdType t : {AdType::Interstitial, AdType::None, AdType::Banner}) {
    auto h = [&o](const AdSessionResult&) { ++o.Calls; };
    EXPECT_TRUE(AdMgr::Instance()->ShowAd(t, "", h, "tag"));
  }
  PlayOut();
  EXPECT_EQ(o.Calls, 0);
  EXPECT_EQ(eng::AdNetwork::ShowingOverlay(), nullptr);
}

TEST_F(AdMgrTest, BackgroundLoadingAsksOnceWhileALoadIsUnderWay) {
  UseNetwork(eng::AdNetworkMode::Watch);
  // Works on a copy of the settings, which takes effect once it is assigned back, before the
  // manager is created and starts loading.
  auto s = *TopOnSdk::S_NetworkSettingsOverride;
  s.LoadDelay = 5.f;  // several polls fall inside one load
  TopOnSdk::S_NetworkSettingsOverride = s;
  AdMgr::Instance();
  dbtest::StepFrames(40 * 4);
  // The 160 frames so far end inside the load. The polls log at least three times, yet one request
  // reaches the network; after 280 frames in total the video is there.
  EXPECT_EQ(eng::AdNetwork::LoadRequestCount(), 1);
  EXPECT_GE(Log.Count("AD Load Video"), 3);
  EXPECT_FALSE(TopOnSdk::Instance()->HaveVideo());
  dbtest::StepFrames(40 * 3);
  EXPECT_TRUE(TopOnSdk::Instance()->HaveVideo());
}

TEST_F(AdMgrTest, ANetworkThatNeverStartsRefusesEveryShow) {
  UseNetwork(eng::AdNetworkMode::NoInit);
  AdMgr::Instance();
  dbtest::StepFrames(100);
  EXPECT_FALSE(TopOnSdk::Instance()->SdkIsActive);
  EXPECT_GE(Log.Count("adstate:广告SDK没初始化好"), 2);
  Outcome o;
  // Even with the network down the caller gets one answer without a reward and is not left
  // waiting.
  Show(o);
  EXPECT_EQ(o.Calls, 1);
  EXPECT_FALSE(o.Last.IsRewardEfftive);
}

// The first three completed videos of an installation send an extra event.
TEST_F(AdMgrTest, CompletedAdsSendTheirOrdinalEvents) {
  // Four completions give four ADEvents and three ordinal ones, seven in all, as the fourth has no
  // extra. The two calls after the loop, one with an empty type and one with an empty name, send
  // nothing and leave the saved count at 4.
  for (int i = 0; i < 4; ++i) TopOnSdk::ADEvent("CompleteAd", "tag");
  TopOnSdk::ADEvent("CompleteAd", "");
  TopOnSdk::ADEvent("", "tag");
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"ADEvent", "ADEventFirst", "ADEvent", "ADEventSecond", "ADEvent",
                                                    "ADEventThird", "ADEvent"}));
  EXPECT_EQ(eng::Prefs::GetInt(TopOnSdk::C_CompleteAdTimesKey), 4);
  ASSERT_GE(Events.size(), 2u);
  EXPECT_EQ(Events[1].Attrs.front(), (std::pair<std::string, std::string>{"type", "tag"}));
}

}  // namespace
