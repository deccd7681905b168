/*
 * Drives the home screen as a player would, with taps, drags and typed names, then checks the
 * windows shown, the stored data and the home character. The fixture opens the home UI in state 0,
 * and the tests move between windows by tapping buttons or calling ShowState, going back to 0
 * before the next window. Frames or seconds are stepped where a change has to be picked up by the
 * running game before it can be read. Volumes and the vibration flag live outside the windows, so
 * the settings test gives them known values first.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/device/ExternalUrl.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/actors/ActorRoot.h"
#include "game/compliance/NicknameFilter.h"
#include "game/home/AutoRescueTaskSys.h"
#include "game/home/HomeFlowCalls.h"
#include "game/home/UIHomeWnd.h"
#include "game/home/UISettingWnd.h"
#include "game/home/UISkinItem.h"
#include "game/home/UISkinWnd.h"
#include "game/nettime/KorinMonitor.h"
#include "game/nettime/NTPMgr.h"
#include "game/platform/NativeMgr.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIEventListener.h"
#include "HomeTestEnv.h"

namespace {

using namespace game;

class HomeWndTest : public hometest::HomeTest {
 protected:
  // GoogleTest skips the test body after a fatal failure here, so the tests can use _ui and _wnd
  // without checking them again.
  void SetUp() override {
    HomeTest::SetUp();
    _ui = OpenHomeUI();
    ASSERT_TRUE(_ui);
    ASSERT_EQ(_ui->CurUIStateId, 0);
    _wnd = _ui->GetWnd<UIHomeWnd>("UIHomeWnd");
    ASSERT_TRUE(_wnd);
  }
  std::string Placeholder() const {
    auto* t = dynamic_cast<eng::Text*>(_wnd->NameField->Placeholder.Get());
    return t ? t->GetText() : "<none>";
  }
  UIService* _ui = nullptr;
  UIHomeWnd* _wnd = nullptr;
};

TEST_F(HomeWndTest, ButtonsOpenTheirStatesAndPlayAsksTheHomeScene) {
  // Pointers to members pair each button with the state it opens, so a single loop can tap them
  // all on the one window.
  const std::pair<eng::Ref<UIButton> UIHomeWnd::*, int> buttons[] = {
      {&UIHomeWnd::SettingBtn, 1}, {&UIHomeWnd::ActorBtn, 2}, {&UIHomeWnd::WeaponBtn, 3},
      {&UIHomeWnd::RescueTaskBtn, 6}, {&UIHomeWnd::SkinBtn, 8}};
  for (auto [btn, state] : buttons) {
    SCOPED_TRACE(state);

    Tap((_wnd->*btn).Get());
    EXPECT_EQ(_ui->CurUIStateId, state);
    _ui->ShowState(0);
  }
  Tap(_wnd->PlayBtn.Get());  // no run cached: the chapter select
  EXPECT_EQ(_ui->CurUIStateId, 5);
  // The link goes to the configured page; a headless run opens nothing.
  _ui->ShowState(0);
  const int before = eng::ExternalUrl::RequestCount();
  Tap(_wnd->LovemeBtn.Get());
  EXPECT_EQ(eng::ExternalUrl::RequestCount(), before + 1);
  EXPECT_EQ(eng::ExternalUrl::LastRequested().rfind("https://", 0), 0u);
}

// The skin window lists the outfits the levels bring: the worn one marked,
// the locked ones with their level; a level gained shows at the next visit.
TEST_F(HomeWndTest, TheSkinButtonShowsTheOutfitsOfTheLevelsWornAndLocked) {
  struct Row {
    const char* Name;
    const char* State;
    bool Worn, Locked;
  };
  // Outfits unlock at levels 1, 5 and 10, and the highest one unlocked is worn. At level 7 the
  // first is owned, the second worn and the third still locked.
  const struct {
    int Level;
    std::vector<Row> Rows;
  } cases[] = {
      {1, {{"小黄鸭", "穿戴中", true, false}, {"厨师帽", "LV5 解锁", false, true}, {"武士盔", "LV10 解锁", false, true}}},
      {7, {{"小黄鸭", "已获得", false, false}, {"厨师帽", "穿戴中", true, false}, {"武士盔", "LV10 解锁", false, true}}},
      {10, {{"小黄鸭", "已获得", false, false}, {"厨师帽", "已获得", false, false}, {"武士盔", "穿戴中", true, false}}},
  };
  auto* skin = _ui->GetWnd<UISkinWnd>("UISkinWnd");
  ASSERT_TRUE(skin);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Level);
    // The level changes while the skin window is closed, so the rows are right only if opening the
    // window brings them up to date.
    Data().SetUsingActorLevel(c.Level);
    Tap(_wnd->SkinBtn.Get());
    ASSERT_EQ(_ui->CurUIStateId, 8);
    dbtest::StepFrames(1);
    std::vector<UISkinItem*> items = skin->Items();
    ASSERT_EQ(items.size(), c.Rows.size());
    // Starts above any real screen position so the first row passes; each later row must then lie
    // strictly lower than the one before.
    float lastY = 1e9f;
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_TRUE(items[i]->GetGameObject()->ActiveInHierarchy());
      EXPECT_EQ(TextOf(items[i]->_nameText), c.Rows[i].Name);
      EXPECT_EQ(TextOf(items[i]->_stateText), c.Rows[i].State);
      EXPECT_EQ(On(items[i]->_wornGo), c.Rows[i].Worn) << i;
      EXPECT_EQ(On(items[i]->_lockGo), c.Rows[i].Locked) << i;
      // Stacked down, one under the other, on the screen.
      const float y = uitest::ScreenCenter(items[i]->GetComponent<eng::RectTransform>()).y;
      EXPECT_LT(y, lastY);
      lastY = y;
    }
    Tap(skin->CloseBtn.Get());
    EXPECT_EQ(_ui->CurUIStateId, 0);
  }
}

// Home is quiet (the health pop-ups may show) only with the home window
// alone on screen.
TEST_F(HomeWndTest, HomeIsQuietOnlyWithTheHomeWindowAlone) {
  ASSERT_TRUE(KorinMonitor::S_QuietPlaceHandler);
  EXPECT_TRUE(KorinMonitor::S_QuietPlaceHandler());
  for (int state : {1, 2, 3, 5, 6, 8}) {
    _ui->ShowState(state);
    EXPECT_FALSE(KorinMonitor::S_QuietPlaceHandler()) << state;
    _ui->ShowState(0);
  }
  EXPECT_TRUE(KorinMonitor::S_QuietPlaceHandler());
  UICommon::Instance()->ShowLoading(0.3f, "正在加载!");
  EXPECT_FALSE(KorinMonitor::S_QuietPlaceHandler());
  // The loading cover is closed before the scene is destroyed, so that it cannot be the reason for
  // the last answer. The handler must still be callable without a home scene, and then says no.
  UICommon::Instance()->CloseLoading();
  eng::World::Destroy(HomeScene::Instance()->GetGameObject());
  EXPECT_FALSE(KorinMonitor::S_QuietPlaceHandler());
}

TEST_F(HomeWndTest, TheRescueBadgeShowsWhileATaskIsDoneOrItsRewardWaits) {
  NTPSyncResult r;
  r.Source = NTPSyncSource::Ntp;
  // A fixed answer is handed to NTPMgr directly, so the test does not wait for a time server.
  r.Answer = DateTime::FromUnixMs(1798761600000);
  NTPMgr::Instance()->ApplySyncResult(r, nullptr);
  auto badge = [&] { return On(_wnd->_RescueTaskCanGetRewardTipsGo); };
  EXPECT_FALSE(badge());
  AutoRescueTaskSys::Instance()->GetTask();  // 4 s
  StepSeconds(2.0f);
  EXPECT_FALSE(badge());
  // 2.0 s plus 2.6 s makes 4.6 s, past the task's 4 s. The task state stays InTask until
  // TryComplete is called, so the badge cannot depend on that state alone.
  StepSeconds(2.6f);
  EXPECT_TRUE(badge());  // done, not yet noticed by the rescue window
  EXPECT_EQ(AutoRescueTaskSys::Instance()->CurState(), RescueTaskState::InTask);
  AutoRescueTaskSys::Instance()->TryComplete();
  StepSeconds(0.6f);
  EXPECT_TRUE(badge());
  int coin = 0;
  // Collecting the reward ends the last reason for the badge: no task is finished and no reward
  // waits.
  AutoRescueTaskSys::Instance()->GetReward(coin);
  StepSeconds(0.6f);
  EXPECT_FALSE(badge());
}

TEST_F(HomeWndTest, DraggingTurnsTheHomeCharacterAgainstTheDragDistance) {
  float startX = 0;
  // The turn is measured from where the drag event starts, which need not be the press position of
  // 400, so the start is taken from the event itself.
  eng::Subscription s = _wnd->DragListener->OnDragStartEvent.Subscribe([&](eng::PointerEventData& e) { startX = e.Position.x; });
  ASSERT_TRUE(Master());
  const float yaw = Master()->GetTransform()->EulerAngles().y;
  eng::EventSystem::InjectPointerDown(0, {400, 960});
  for (int x = 420; x <= 560; x += 20) {
    eng::EventSystem::InjectPointerMove(0, {static_cast<float>(x), 960});
    // One frame per move lets the drag advance in steps of 20 instead of arriving as a single
    // jump.
    dbtest::StepFrames(1);
  }
  eng::EventSystem::InjectPointerUp(0, {560, 960});
  dbtest::StepFrames(1);
  // Still 0 if no drag start was reported, in which case the expected angle would mean nothing.
  ASSERT_GT(startX, 0);
  // One degree per unit dragged, against the direction of the drag. With a yaw of 100 and a start
  // at 420, the distance is 140 and the result 100 + 360 - 140 = 320. Adding 360 first keeps the
  // value positive, as fmod would otherwise return a negative angle.
  const float expected = std::fmod(yaw + 360.f - (560.f - startX), 360.f);
  EXPECT_NEAR(Master()->GetTransform()->EulerAngles().y, expected, 0.01f);
}

struct NameCase {
  const char* Typed;
  const char* Stored;  // the name afterwards
  const char* Field;   // the field's text afterwards: the kept prefix, or empty
  bool Refused;        // the refusal tip shows
};

TEST_F(HomeWndTest, TheNameIsCleanedCutToTenAndFiltered) {
  // The rows run in order on one player, so the last two expect the name stored by the third.
  // "Alexander " is nine letters and the space, ten in all; in "ab一二三四" the Chinese characters
  // count double, 2 + 4 * 2 = 10.
  const NameCase cases[] = {
      {"Alexander the Great", "Alexander ", "Alexander ", false},
      {"一二三四五六", "一二三四五", "一二三四五", false},
      {"ab一二三四", "ab一二三四", "ab一二三四", false},
      {"\xF0\x9F\x98\x80\xF0\x9F\x90\xA5\xE2\x9C\x82", "ab一二三四", "", false},  // only emoji: cleared, old name kept
      {"你是傻逼", "ab一二三四", "", true},
  };
  EXPECT_EQ(Placeholder(), "Tuvelo");
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.Typed);
    // Tips pile up over the rows, so only growth during this row shows that this name was refused.
    const size_t tips = Tips().size();
    _wnd->NameField->OnEndEdit.Invoke(c.Typed);
    EXPECT_EQ(Data().PlayerName(), c.Stored);
    EXPECT_EQ(Placeholder(), c.Stored);
    EXPECT_EQ(_wnd->NameField->GetText(), c.Field);
    EXPECT_EQ(Tips().size() > tips, c.Refused);
    if (c.Refused) {
      EXPECT_EQ(LastTip(), NicknameFilter::C_BannedTip);
    }
  }
}

TEST_F(HomeWndTest, SettingsShowTheStoredStateAndSwitchMusicSoundAndVibration) {
  AudioService* audio = AudioService::Instance();
  ASSERT_TRUE(audio);
  // Set before the window opens, because the toggles take their first state from these values: 0.2
  // shows as on, 0 as off. 0.2 also differs from the 0.5 that switching music back on gives.
  audio->SetMusicVolume(0.2f);
  audio->SetSFXVolume(0);
  NativeMgr::S_VibrateOpenFlag = 1;
  eng::Prefs::SetInt(NativeMgr::C_VibrateKey, 1);
  Tap(_wnd->SettingBtn.Get());
  auto* w = _ui->GetWnd<UISettingWnd>("UISettingWnd");
  ASSERT_TRUE(w);
  // Opening changes nothing.
  EXPECT_TRUE(w->MusicToggle->IsOn());
  EXPECT_FALSE(w->AudioToggle->IsOn());
  EXPECT_TRUE(w->VibrationToggle->IsOn());
  EXPECT_FLOAT_EQ(audio->MusicVolume, 0.2f);
  Tap(w->MusicToggle.Get());
  EXPECT_FLOAT_EQ(audio->MusicVolume, 0);
  Tap(w->MusicToggle.Get());
  EXPECT_FLOAT_EQ(audio->MusicVolume, 0.5f);  // not back to 0.2
  Tap(w->AudioToggle.Get());
  EXPECT_FLOAT_EQ(audio->SFXVolume, 1);
  Tap(w->VibrationToggle.Get());
  EXPECT_EQ(NativeMgr::S_VibrateOpenFlag, 0);
  EXPECT_EQ(eng::Prefs::GetInt(NativeMgr::C_VibrateKey, -1), 1);  // this launch only
  Tap(w->CloseBtn.Get());
  EXPECT_EQ(_ui->CurUIStateId, 0);
  // The flag is static and would carry over into later tests.
  NativeMgr::S_VibrateOpenFlag = 1;
}

// A window's panel covers only part of the home character (the settings and
// the mini-games left its feet and weapon showing below them): under every
// window the whole character hides, and it stands again at home.
TEST_F(HomeWndTest, TheHomeCharacterHidesWholeUnderEveryWindowAndStandsAgainAtHome) {
  ASSERT_TRUE(Master());
  // Steps a frame before looking, so that a state change has taken effect. ActiveInHierarchy also
  // turns false when a parent is hidden.
  auto shown = [] {
    dbtest::StepFrames(1);
    return Master()->GetGameObject()->ActiveInHierarchy();
  };
  EXPECT_TRUE(shown());
  for (int st : {1, 2, 3, 5, 6, 7, 8}) {
    SCOPED_TRACE(st);
    _ui->ShowState(st);
    EXPECT_FALSE(shown());
    // Going home after each window means every state is tested starting from a visible character.
    _ui->ShowState(0);
    EXPECT_TRUE(shown());
  }
}

}  // namespace
