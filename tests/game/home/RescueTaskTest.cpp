/*
 * Takes the rescue task slot through its cycle of offer, running task, reward ready and offer
 * again, both directly on the AutoRescueTaskSys singleton and through the window above it. The
 * tests own both clocks: a device time held in the fixture and a network time applied by hand,
 * which decides as soon as it is there. A test that counts by network time therefore syncs it
 * before the task is taken. The slot is stored as a small JSON record, and dropping the singleton
 * makes the next access load that record again, as a new launch would.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/BootSteps.h"
#include "game/home/AutoRescueTaskSys.h"
#include "game/home/UIRescueTaskWnd.h"
#include "game/nettime/NTPMgr.h"
#include "HomeTestEnv.h"

namespace {

using namespace game;

constexpr int64_t C_Jan2027 = 1798761600;  // 2027-01-01 00:00:00 UTC

class RescueTaskTest : public hometest::HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    _deviceMs = C_Jan2027 * 1000;
    // The lambda reads _deviceMs at each call, so a test moves the device clock just by changing
    // the field. The base SetUp runs first.
    DeviceClock::SetSource([this] { return _deviceMs; });
  }
  // Network time obtained now, reading `sec`.
  static void SyncNetworkTime(int64_t sec) {
    // After this, StepSeconds moves the network time on, while _deviceMs stays where the test put
    // it. That is how the tests tell the two clocks apart.
    NTPSyncResult r;
    r.Source = NTPSyncSource::Ntp;
    r.Answer = DateTime::FromUnixMs(sec * 1000);
    NTPMgr::Instance()->ApplySyncResult(r, nullptr);
  }
  // Asks for the instance on each call instead of keeping a pointer, because Relaunch destroys it
  // and the next call here builds the new one from the store.
  static AutoRescueTaskSys& Sys() { return *AutoRescueTaskSys::Instance(); }
  // The next launch over the same store.
  static void Relaunch() { AutoRescueTaskSys::DestroyInstance(); }
  // Opened from the weapon window's state, so that closing has a way back.
  UIRescueTaskWnd* OpenWnd(UIService*& ui) {
    // `ui` is handed back too, since callers need it to read the current state or to destroy the
    // whole UI; both are null when the home does not open.
    ui = OpenHomeUI();
    if (!ui) return nullptr;
    ui->ShowState(3);
    ui->ShowState(6);
    return ui->GetWnd<UIRescueTaskWnd>("UIRescueTaskWnd");
  }
  int64_t _deviceMs = 0;
};

TEST_F(RescueTaskTest, TheOfferIsTheFirstUnfinishedChapterAndReadsItsWaitAndReward) {
  struct Case {
    std::vector<int> Finished;
    int PveId;
    int Seconds;
    const char* Info;
  };
  // There is no fresh start between the cases, so finished chapters add up. With all three
  // finished the last one, 103, is offered again. The wait is written without its zero units: 5400
  // s is 1 hour 30 minutes, 600 s is just 10 minutes.
  const Case cases[] = {
      {{}, 101, 4, "悄悄去池塘初战解救鸭子\n4秒可挣金币"},
      {{101}, 102, 5400, "悄悄去稻田风波解救鸭子\n1小时30分钟可挣金币"},
      {{101, 102, 103}, 103, 600, "悄悄去农家小院解救鸭子\n10分钟可挣金币"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.PveId);
    for (int id : c.Finished) Pve().OnPveFinished(id);
    EXPECT_EQ(Sys().CurState(), RescueTaskState::CanGet);
    EXPECT_EQ(Sys().GetInfo().PveId, c.PveId);
    EXPECT_EQ(Sys().GetInfo().Seconds, c.Seconds);
    UIService* ui = nullptr;
    UIRescueTaskWnd* w = OpenWnd(ui);
    ASSERT_TRUE(w);
    EXPECT_EQ(TextOf(w->_infoText), c.Info);
    EXPECT_TRUE(On(w->_getTaskBtn));
    EXPECT_TRUE(On(w->_closeBtn));
    EXPECT_FALSE(On(w->_inTaskBtn));
    EXPECT_FALSE(On(w->_getRewardBtn));
    // The old UI goes away before the next case, which opens its own and must not find this
    // window.
    eng::World::Destroy(ui->GetGameObject());
    dbtest::StepFrames(1);
  }
}

TEST_F(RescueTaskTest, ALongTaskCountsDownFromItsWholeWaitAndNeverBelowZero) {
  Pve().OnPveFinished(101);
  SyncNetworkTime(C_Jan2027);
  UIService* ui = nullptr;
  UIRescueTaskWnd* w = OpenWnd(ui);
  ASSERT_TRUE(w);
  Tap(w->_getTaskBtn.Get());
  EXPECT_EQ(Sys().CurState(), RescueTaskState::InTask);
  EXPECT_EQ(TextOf(w->_remainTimeText), "01:30:00");
  EXPECT_TRUE(On(w->_inTaskBtn));
  EXPECT_FALSE(On(w->_getTaskBtn));
  StepSeconds(2.0f);
  // 5400 - 2 = 5398 s, which is 1 h, 29 min and 58 s.
  EXPECT_EQ(TextOf(w->_remainTimeText), "01:29:58");
  // Network time jumps far past the end (a later heartbeat): 0, then done.
  SyncNetworkTime(C_Jan2027 + 99999);
  // The end lies 5400 s after the start, so the plain difference would be -94599. The remaining
  // time is held at 0 at once; the state follows after a further second, when the window has
  // refreshed.
  EXPECT_EQ(Sys().GetRemainSeconds(), 0);
  StepSeconds(1.0f);
  EXPECT_EQ(Sys().CurState(), RescueTaskState::CanGetReward);
  EXPECT_EQ(TextOf(w->_remainTimeText), "00:00:00");
  EXPECT_EQ(TextOf(w->_infoText), UIRescueTaskWnd::C_RewardInfo);
  EXPECT_EQ(CountEvents("GetRescueTask"), 1);
}

TEST_F(RescueTaskTest, WithNetworkTimeMovingTheDeviceClockForwardDoesNotFinishATask) {
  // The task ends at C_Jan2027 - 3596 by network time. The device clock already stands at
  // C_Jan2027, so if it counted, the task would be over as soon as it was taken.
  SyncNetworkTime(C_Jan2027 - 3600);  // the device is an hour fast already
  Sys().GetTask();
  ASSERT_EQ(Sys().CurState(), RescueTaskState::InTask);
  EXPECT_EQ(Sys().GetRemainSeconds(), 4);
  _deviceMs += 24 * 3600 * 1000LL;  // a day ahead
  EXPECT_EQ(Sys().GetRemainSeconds(), 4);
  EXPECT_FALSE(Sys().TryComplete());
  StepSeconds(2.0f);
  EXPECT_EQ(Sys().GetRemainSeconds(), 2);
  StepSeconds(2.0f);
  EXPECT_TRUE(Sys().TryComplete());
  EXPECT_EQ(Sys().CurState(), RescueTaskState::CanGetReward);
}

// Without network time the device clock counts, across launches too; set
// back it only lengthens the wait.
TEST_F(RescueTaskTest, WithoutNetworkTimeATaskFollowsTheDeviceClockAcrossLaunches) {
  struct Case {
    const char* Name;
    int64_t ClockMoveSec;  // between taking the task and the next launch
    int RemainAfterRelaunch;
  };
  // The end is stored as C_Jan2027 + 4 s. Moved on by 3 s, 1 s is left; moved back by 3600 s, 3604
  // s are left; an hour on is past the end and reads 0.
  const Case cases[] = {
      {"clock on by an hour", 3600, 0},
      {"clock on by 3 s", 3, 1},
      {"clock back by an hour", -3600, 3604},
      {"clock unchanged", 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FreshStart();
    _deviceMs = C_Jan2027 * 1000;
    Sys().GetTask();  // done at +4 s by the device clock
    ASSERT_EQ(Sys().GetRemainSeconds(), 4);
    Relaunch();
    _deviceMs += c.ClockMoveSec * 1000;
    // Loading does not finish an overdue task: it is still InTask until TryComplete is called.
    ASSERT_EQ(Sys().CurState(), RescueTaskState::InTask);
    EXPECT_EQ(Sys().GetRemainSeconds(), c.RemainAfterRelaunch);
    EXPECT_EQ(Sys().TryComplete(), c.RemainAfterRelaunch == 0);
  }
  // Network time arriving later decides over the device clock.
  FreshStart();
  _deviceMs = C_Jan2027 * 1000;
  Sys().GetTask();
  _deviceMs -= 3600 * 1000LL;
  // By the device clock, now an hour back, 3604 s would be left. Network time stands 2 s after the
  // start, so 4 - 2 = 2 remain.
  SyncNetworkTime(C_Jan2027 + 2);
  EXPECT_EQ(Sys().GetRemainSeconds(), 2);
  SyncNetworkTime(C_Jan2027 + 10);
  EXPECT_TRUE(Sys().TryComplete());
}

TEST_F(RescueTaskTest, ATaskFinishedWhileAwayIsNoticedWhenTheWindowOpens) {
  SyncNetworkTime(C_Jan2027);
  UIService* ui = nullptr;
  UIRescueTaskWnd* w = OpenWnd(ui);
  ASSERT_TRUE(w);
  Tap(w->_getTaskBtn.Get());
  Tap(w->_closeBtn.Get());
  EXPECT_EQ(ui->CurUIStateId, 3);
  StepSeconds(6.0f);
  // Unnoticed while the window is away; the home badge asks CanComplete.
  EXPECT_EQ(Sys().CurState(), RescueTaskState::InTask);
  EXPECT_TRUE(Sys().CanComplete());
  int completed = 0;
  eng::Subscription sub = Sys().CompleteTaskEvent.Subscribe([&] { completed++; });
  // Shown as running, then the refresh's first check (at once) finds it done.
  ui->ShowState(6);
  // No time is stepped after ShowState, so the completion has to happen within that call.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(TextOf(w->_remainTimeText), "00:00:00");
  EXPECT_FALSE(On(w->_inTaskBtn));
  EXPECT_TRUE(On(w->_getRewardBtn));
  EXPECT_TRUE(On(w->_getMultRewardBtn));
  // With a reward waiting, the two reward buttons are the ones on show and closing is not offered.
  EXPECT_FALSE(On(w->_closeBtn));
}

struct CollectCase {
  const char* Name;
  eng::AdNetworkMode Ads;
  bool Twice;
  int Coins;        // paid
  bool Collected;   // window closed and slot free again
};

TEST_F(RescueTaskTest, CollectingPaysOnceOrTwiceAfterAPaidAdAndFreesTheSlotAtOnce) {
  // Chapter 101 pays 150, or 300 when doubled. An ad closed early pays nothing and keeps the
  // reward, so both buttons stay for another try.
  const CollectCase cases[] = {
      {"collect", eng::AdNetworkMode::Watch, false, 150, true},
      {"twice, ad watched", eng::AdNetworkMode::Watch, true, 300, true},
      {"twice, ad closed early", eng::AdNetworkMode::CloseEarly, true, 0, false},
  };
  for (const CollectCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FreshStart();
    UseNetwork(c.Ads);
    eng::AdNetwork::Reset();
    AdReady();
    Events.clear();
    SyncNetworkTime(C_Jan2027);
    UIService* ui = nullptr;
    UIRescueTaskWnd* w = OpenWnd(ui);
    ASSERT_TRUE(w);
    Tap(w->_getTaskBtn.Get());
    StepSeconds(5.0f);
    ASSERT_EQ(Sys().CurState(), RescueTaskState::CanGetReward);
    Tap(c.Twice ? w->_getMultRewardBtn.Get() : w->_getRewardBtn.Get());
    StepSeconds(2.0f);  // the video plays out
    EXPECT_EQ(Data().OwnCoinCnt(), c.Coins);
    // State 6 is this window, so any other state means that it has closed.
    EXPECT_EQ(ui->CurUIStateId != 6, c.Collected);
    EXPECT_EQ(CountEvents("CompleteRescueTask"), c.Collected ? 1 : 0);
    if (c.Collected) {
      EXPECT_EQ(Events.back().Attrs[1].second, c.Twice ? "True" : "False");
      EXPECT_EQ(Sys().CurState(), RescueTaskState::CanGet);
      // Written at once: a crash now cannot bring the reward back.
      Relaunch();
      EXPECT_EQ(Sys().CurState(), RescueTaskState::CanGet);
      Sys().GetTask();
      EXPECT_EQ(Sys().CurState(), RescueTaskState::InTask);
    } else {
      EXPECT_TRUE(On(w->_getRewardBtn));
      EXPECT_TRUE(On(w->_getMultRewardBtn));
    }
  }
}

TEST_F(RescueTaskTest, TheCollectedMarkIsNeverStoredWithoutItsCoins) {
  SyncNetworkTime(C_Jan2027);
  Data().ChangeOwnCoin(40);
  UIService* ui = nullptr;
  UIRescueTaskWnd* w = OpenWnd(ui);
  ASSERT_TRUE(w);
  Tap(w->_getTaskBtn.Get());
  StepSeconds(5.0f);
  ASSERT_EQ(Sys().CurState(), RescueTaskState::CanGetReward);
  // While the coins are being counted (a kill could come now) the store
  // still holds the uncollected reward with the old coins.
  std::string midSlot, midProfile;
  // The handler runs in the middle of the collecting, which lets it copy what the store holds at
  // that moment.
  auto sub = Data().ChangeCoinCntEvent.Subscribe([&](int, int) {
    midSlot = eng::Prefs::GetString(AutoRescueTaskSys::C_StorageKey);
    midProfile = eng::Prefs::GetString(DataMgr::C_StorageKey);
  });
  Tap(w->_getRewardBtn.Get());
  // In the record 1 is CanGet, 2 is InTask and 3 is CanGetReward.
  EXPECT_NE(midSlot.find(R"("State":3)"), std::string::npos) << midSlot;
  EXPECT_NE(midProfile.find(R"("OwnCoinCnt":40})"), std::string::npos) << midProfile;
  // Then both at once.
  EXPECT_NE(eng::Prefs::GetString(AutoRescueTaskSys::C_StorageKey).find(R"("State":1)"), std::string::npos);
  // 40 + 150 = 190. The closing brace in the pattern keeps a longer number such as 1900 from
  // matching.
  EXPECT_NE(eng::Prefs::GetString(DataMgr::C_StorageKey).find(R"("OwnCoinCnt":190})"), std::string::npos);
}

TEST_F(RescueTaskTest, WrongStatesDoNothingAndBadRecordsStartOver) {
  int coin = -1;
  EXPECT_FALSE(Sys().GetReward(coin));
  // A refused GetReward still writes its result: the -1 is replaced by 0.
  EXPECT_EQ(coin, 0);
  // With no task running the remaining time reads 1, so an idle slot does not look like one whose
  // wait is over.
  EXPECT_EQ(Sys().GetRemainSeconds(), 1);
  EXPECT_FALSE(Sys().TryComplete());
  Sys().GetTask();
  const int64_t end = Sys().Data().CompleteTime;
  Sys().GetTask();  // already running
  EXPECT_EQ(Sys().Data().CompleteTime, end);
  EXPECT_FALSE(Sys().GetReward(coin));

  struct Stored {
    const char* Text;
    const char* Log;
    RescueTaskState State;
  };
  const char* repaired = "------Load AutoRescueTaskSysStorage Repaired------>";
  // A null Text means that the key is deleted. An id stored as the string "102" is not converted
  // but counts as damaged. In the last row only the end time is bad, so the task stays InTask with
  // an end that is not yet reached.
  const Stored stored[] = {
      {nullptr, "------Load AutoRescueTaskSysStorage Empty------>", RescueTaskState::CanGet},
      {"{\"State\":", "------Load AutoRescueTaskSysStorage Error----EX------>", RescueTaskState::CanGet},
      // States the window has no look for, and tasks of chapters the table lacks.
      {R"({"State":99,"PveId":102,"CompleteTime":5})", repaired, RescueTaskState::CanGet},
      {R"({"State":0,"PveId":102,"CompleteTime":5})", repaired, RescueTaskState::CanGet},
      {R"({"State":2,"PveId":999,"CompleteTime":5})", repaired, RescueTaskState::CanGet},
      {R"({"State":3,"PveId":"102","CompleteTime":5})", repaired, RescueTaskState::CanGet},
      // A damaged member alone keeps the rest.
      {R"({"State":2,"PveId":102,"CompleteTime":"soon"})", repaired, RescueTaskState::InTask},
  };
  for (const Stored& s : stored) {
    SCOPED_TRACE(s.Text ? s.Text : "missing");
    if (s.Text) eng::Prefs::SetString(AutoRescueTaskSys::C_StorageKey, s.Text);
    else eng::Prefs::DeleteKey(AutoRescueTaskSys::C_StorageKey);
    Log.Clear();
    Relaunch();
    // This first Sys() call after Relaunch does the loading and writes the log line, so the log
    // can be checked only after it.
    EXPECT_EQ(Sys().CurState(), s.State);
    EXPECT_TRUE(Log.Contains(s.Log));
    if (s.State == RescueTaskState::InTask) {
      EXPECT_FALSE(Sys().CanComplete());
    }
    // What was replaced or repaired is kept aside.
    const std::string copy = std::string(AutoRescueTaskSys::C_StorageKey) + ".damaged-";
    bool kept = false;
    // rfind(copy, 0) == 0 tests for the key prefix. Comparing the text as well ties the copy to
    // this case, as copies from earlier cases may still be stored.
    for (const auto& e : eng::Prefs::Store().List()) kept = kept || (e.Key.rfind(copy, 0) == 0 && s.Text && e.TextValue == s.Text);
    EXPECT_EQ(kept, s.Text != nullptr);
  }
  // A stored record reads back as written.
  eng::Prefs::SetString(AutoRescueTaskSys::C_StorageKey, R"({"State":3,"PveId":102,"CompleteTime":5})");
  Relaunch();
  EXPECT_EQ(Sys().CurState(), RescueTaskState::CanGetReward);
  EXPECT_TRUE(Sys().GetReward(coin));
  EXPECT_EQ(coin, 200);
  // Collecting changes State alone; the chapter and the end time stay in the record as they were.
  EXPECT_EQ(eng::Prefs::GetString(AutoRescueTaskSys::C_StorageKey), R"({"State":1,"PveId":102,"CompleteTime":5})");
}

TEST_F(RescueTaskTest, TheBootLoadsTheRecordAfterTheStoresAndBeforeTheAudioInOneFrame) {
  std::vector<std::string> names;
  // Starts as true so that a missing step fails the check at the end.
  bool waitAfterRescue = true;
  for (const BootStep& s : BootSteps::Ordered()) {
    names.push_back(s.Name);
    if (s.Name == "AutoRescueTaskSys.Init") waitAfterRescue = s.WaitFrameAfter;
  }
  // An unknown name gives names.size(), which is why the step itself is asserted to be present
  // before positions are compared.
  auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  ASSERT_LT(at("AutoRescueTaskSys.Init"), static_cast<long>(names.size()));
  EXPECT_LT(at("PveData.Load"), at("AutoRescueTaskSys.Init"));
  EXPECT_EQ(at("AutoRescueTaskSys.Init") + 1, at("AudioService.Instance"));
  EXPECT_FALSE(waitAfterRescue);
}

}  // namespace
