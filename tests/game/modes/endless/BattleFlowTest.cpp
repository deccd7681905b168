// The battle scene as authored, with its windows, driven through their
// buttons; rewarded videos come from our ad network (watched to the end, or
// failing).
#include <SDL.h>
#include <cmath>
#include <gtest/gtest.h>

#include "EndlessFixture.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/BuffCfgUtil.h"
#include "game/actors/BuffTextUtil.h"
#include "game/config/LevelCfgCategory.h"
#include "game/config/WeaponCfgEntry.h"
#include "game/modes/endless/BattleOverParam.h"
#include "game/modes/endless/BattleScene.h"
#include "game/modes/endless/ToBattleParam.h"
#include "game/modes/endless/UIBattleWnd.h"
#include "game/modes/endless/UIDeadWnd.h"
#include "game/modes/endless/UIOverWnd.h"
#include "game/modes/endless/UIPauseWnd.h"
#include "game/modes/common/FightActors.h"
#include "game/modes/common/UIWeaponItem.h"
#include "game/modes/endless/UISwitchWeaponWnd.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/DataMgr.h"
#include "game/platform/AdMgr.h"
#include "game/platform/SdkMgr.h"
#include "game/platform/TopOnSdk.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIListView.h"
#include "game/ui/UIService.h"

namespace endlesstest {
namespace {

using game::BattleCache;
using game::BattleLogic;
using game::BattleScene;
using game::DataMgr;
using game::UIService;

// Sets up empty preferences, freshly loaded tables and a scripted ad network, then lets each test
// load the real battle scene through Enter. Frames last 0.025 s, so 40 of them make a second in
// the counts below.
class BattleFlowTest : public dbtest::EngineTest {
 protected:
  // The ad settings go in before the SDK singletons are asked for. The wait at the end lasts until
  // a video is loaded, so a rewarded button clicked later has one to show.
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    eng::EventSystem::Reset();
    eng::AdNetwork::Reset();
    eng::Prefs::DeleteAll();
    // AdsMode is virtual and is read here rather than in a constructor, so a derived fixture's
    // choice takes effect.
    UseAds(AdsMode());
    game::ToBattleParam::Shared() = game::ToBattleParam{};
    game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
    game::BuffCfgUtil::ResetTypeTable();
    DataMgr::Instance()->Load();
    BattleCache::Instance()->CleanCache();
    game::SdkMgr::Instance();
    game::AdMgr::Instance();
    ASSERT_TRUE(dbtest::StepUntil([] { return game::TopOnSdk::Instance()->HaveVideo(); }, 200));
    // The position in this list is the scene index: Home is 1, which the tests that leave the
    // battle wait for.
    eng::SceneManager::SetBuildScenes({"Scenes/Boot", "Scenes/Home", "Scenes/Play", "Scenes/Battle"});
  }
  // The settings override is static and would otherwise carry over into the next fixture that
  // starts the SDK.
  void TearDown() override {
    game::TopOnSdk::S_NetworkSettingsOverride.reset();
    eng::AdNetwork::Reset();
    game::BuffCfgUtil::ResetTypeTable();
    dbtest::EngineTest::TearDown();
  }
  // How the viewer treats every video of the test.
  virtual eng::AdNetworkMode AdsMode() const { return eng::AdNetworkMode::Watch; }
  // Short timings keep the tests quick: a watched video takes 1.0 s plus 0.25 s of end card, 50
  // frames in all, which the 90 frames of PlayOut cover with room to spare.
  static void UseAds(eng::AdNetworkMode mode) {
    eng::AdNetworkSettings s;
    s.Mode = mode;
    s.InitDelay = 0.05f;
    s.LoadDelay = 0.1f;
    s.VideoSeconds = 1.0f;
    s.EndCardSeconds = 0.25f;
    game::TopOnSdk::S_NetworkSettingsOverride = s;
  }
  // Loads the arena and waits until wave 1 is fought.
  void Enter(bool continued = false) {
    // Written on each entry, before the scene loads, so a second Enter in the same test does not
    // inherit the flag of the first. Other shared parameters are left as the test set them.
    game::ToBattleParam::Shared().IsContinueModel = continued;
    eng::SceneManager::LoadScene(BattleScene::C_SceneIndex);
    ASSERT_TRUE(dbtest::StepUntil([] { return BattleLogic::Instance() && BattleLogic::Instance()->IsLevelRunning(); }, 600));
  }
  static BattleLogic* Logic() { return BattleLogic::Instance(); }
  static int State() { return UIService::Instance()->CurUIStateId; }
  template <class W>
  static W* Wnd(const char* name) {
    return UIService::Instance()->GetWnd<W>(name);
  }
  // Invokes the button's event directly instead of sending a pointer press, so the active check
  // stands in for being visible. A failed assertion leaves only this helper; the test itself runs
  // on.
  static void Click(const eng::Ref<game::UIButton>& b) {
    ASSERT_NE(b.Get(), nullptr);
    ASSERT_TRUE(b->GetGameObject()->ActiveInHierarchy());
    b->OnClickEvent.Invoke();
  }
  // A missing text yields a marker that fails the comparison instead of a null dereference.
  static std::string TextOf(const eng::Ref<eng::Text>& t) { return t.Get() ? t->Value : "<none>"; }
  // Kills the player and waits for the death window.
  static void Die() {
    Logic()->Master()->ForceDie();
    ASSERT_TRUE(dbtest::StepUntil([] { return State() == BattleScene::C_StateDead; }, 200));
  }
  // Plays a rewarded video out.
  static void PlayOut() { dbtest::StepFrames(90); }
  // Holds D (walk right) for frames, as a keyboard does; how far the player went.
  static float WalkRight(int frames) {
    const eng::Vec3 from = Logic()->Master()->Position();
    // The first pass presses the key and holds it for the given frames; the second releases it and
    // steps two more, so no key stays down for the next call. Those two frames count towards the
    // distance as well.
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.scancode = SDL_SCANCODE_D;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      SDL_PushEvent(&e);
      dbtest::StepFrames(down ? frames : 2);
    }
    const eng::Vec3 d = Logic()->Master()->Position() - from;
    // Height is left out, so a fall or a bounce does not pass for walking.
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
};

// Knocked over the edge, the player falls on past the death area; the
// cameras stay on the arena where it went over, so the death and result
// windows sit over the arena, not over an empty void.
TEST_F(BattleFlowTest, AWeaponLentAtHomeIsTheOneHeld) {
  // Set before Enter, which changes only the continue flag of the shared parameters, so the scene
  // finds this id when it starts.
  game::ToBattleParam::Shared().TryWeaponId = 501;
  Enter();
  EXPECT_EQ(Logic()->Master()->CurWeaponId, 501);
}

TEST_F(BattleFlowTest, AfterAFallTheCameraStaysOnTheArena) {
  Enter();
  eng::Camera* cam = eng::Camera::Main();
  ASSERT_TRUE(cam);
  const float standingY = cam->GetTransform()->Position().y;
  game::ActorRoot* m = Logic()->Master();
  game::FightActors::MoveTo(m, {14, 0.5f, 0});  // past the floor's edge
  ASSERT_TRUE(dbtest::StepUntil([m] { return m->Position().y < -8; }, 600)) << "it falls on";
  ASSERT_TRUE(dbtest::StepUntil([] { return State() == BattleScene::C_StateDead; }, 200));
  dbtest::StepFrames(20);
  const eng::Vec3 at = cam->GetTransform()->Position();
  // The player is already below -8 here, so a camera that followed it down would be far under this
  // limit.
  EXPECT_GT(at.y, standingY - 1.5f);
  // Looking down at the arena's edge, not at the water far below it.
  const eng::Vec3 ahead = cam->GetTransform()->Rotation() * eng::Vec3(0, 0, 1);
  ASSERT_LT(ahead.y, 0);
  // Follows the view direction to the plane y = 0. With the camera at height 10 and ahead.y at
  // -0.5 the factor is 20, and the hit lies 20 steps along the ray. The check above keeps ahead.y
  // negative, so the division gives a point in front of the camera.
  const eng::Vec3 ground = at + ahead * (-at.y / ahead.y);
  EXPECT_LT(std::abs(ground.x), 16.f);
}

// The buff card waits for a choice: the keys do not walk the player (off
// the edge) meanwhile; once chosen the next wave is fought as before.
TEST_F(BattleFlowTest, WhileTheBuffCardWaitsTheKeysDoNotMoveThePlayer) {
  Enter();
  // Proves first that the simulated key moves the player; otherwise the near-zero distances below
  // would also pass with a dead keyboard.
  EXPECT_GT(WalkRight(20), 0.5f);  // the keys walk the player in a wave
  for (auto& duck : Logic()->NPCList) duck->ForceDie();
  auto* hud = Wnd<game::UIBattleWnd>("UIBattleWnd");
  ASSERT_TRUE(dbtest::StepUntil([&] { return hud->SelBuffPanelGo->ActiveSelf(); }, 400));
  EXPECT_TRUE(Logic()->IsWindowWaiting());
  // At the pace just measured, 80 frames would carry the player more than 2 units, so the small
  // limit clearly tells blocked from walking.
  EXPECT_LT(WalkRight(80), 0.05f);
  Click(hud->B1SelBtn);
  EXPECT_LT(WalkRight(20), 0.05f);  // the double-or-once choice waits too
  // Declining the doubling ends the second choice, and only then can wave 2 begin.
  Click(hud->NoMultBtn);
  ASSERT_TRUE(dbtest::StepUntil([] { return Logic()->CurLevelId() == 2 && Logic()->IsLevelRunning(); }, 400));
  EXPECT_FALSE(Logic()->IsWindowWaiting());
  EXPECT_GT(WalkRight(20), 0.5f);
}

TEST_F(BattleFlowTest, TheWeaponSwitchListsEveryWeaponButThePanAndTriesOneThroughAnAd) {
  Enter();
  game::ActorRoot* m = Logic()->Master();
  const int held = m->CurWeaponId;
  BattleScene::Instance()->OnSelWeapon();
  ASSERT_EQ(State(), BattleScene::C_StateWeapon);
  EXPECT_FALSE(Logic()->IsLevelRunning());
  auto* sw = Wnd<game::UISwitchWeaponWnd>("UISwitchWeaponWnd");
  ASSERT_NE(sw, nullptr);
  dbtest::StepFrames(2);
  for (const auto* row : sw->CachedEntries()) EXPECT_NE(row->Id, 701);
  // The loop above would also pass on an empty list, so the count is checked too.
  EXPECT_EQ(sw->CachedEntries().size(), 6u);
  game::UIWeaponItem* other = nullptr;
  int inUse = 0;
  for (game::UIListViewItem* it : sw->WeaponListView->LiveItems()) {
    auto* item = dynamic_cast<game::UIWeaponItem*>(it);
    ASSERT_NE(item, nullptr);
    const bool current = item->WeaponId == held;
    // The bool adds 0 or 1, which makes inUse the number of rows showing the held weapon; it must
    // come to exactly one.
    inUse += current;
    EXPECT_EQ(item->TryBtn->GetGameObject()->ActiveSelf(), !current) << item->WeaponId;
    EXPECT_EQ(item->UsingFlag->ActiveSelf(), current) << item->WeaponId;
    if (!current && !other) other = item;
  }
  EXPECT_EQ(inUse, 1);
  ASSERT_NE(other, nullptr);

  // Closing without a choice: the same weapon, the fight goes on.
  Click(sw->CloseBtn);
  EXPECT_EQ(State(), BattleScene::C_StateHud);
  EXPECT_TRUE(Logic()->IsLevelRunning());
  EXPECT_EQ(m->CurWeaponId, held);

  BattleScene::Instance()->OnSelWeapon();
  dbtest::StepFrames(2);
  // The row is looked up again after the window reopens, so the click does not rely on an item
  // pointer from the first opening.
  for (game::UIListViewItem* it : sw->WeaponListView->LiveItems())
    if (auto* item = dynamic_cast<game::UIWeaponItem*>(it); item->WeaponId != held) {
      other = item;
      break;
    }
  // Copied before the click, so the comparison after the window has closed does not read from the
  // item.
  const int tried = other->WeaponId;
  Click(other->TryBtn);
  PlayOut();
  EXPECT_EQ(State(), BattleScene::C_StateHud);
  EXPECT_TRUE(Logic()->IsLevelRunning());
  EXPECT_EQ(m->CurWeaponId, tried);
  // Before the first wave start there is no run to record it in.
  EXPECT_EQ(BattleCache::Instance()->GetCacheStorage(), nullptr);
}

TEST_F(BattleFlowTest, TheWeaponSwitchDoesNothingWhileThePlayerIsDyingOrBetweenWaves) {
  Enter();
  Logic()->Master()->ForceDie();
  // The player is dying but the death window is not up yet, so the HUD is still the current state.
  // In this gap a request for the weapon window has to be ignored.
  BattleScene::Instance()->OnSelWeapon();
  EXPECT_EQ(State(), BattleScene::C_StateHud);
  ASSERT_TRUE(dbtest::StepUntil([] { return State() == BattleScene::C_StateDead; }, 200));
  // With the death window showing, the request must not replace it either.
  BattleScene::Instance()->OnSelWeapon();
  EXPECT_EQ(State(), BattleScene::C_StateDead);
}

TEST_F(BattleFlowTest, TheDeathCountdownEndsTheRunAsCancelDoes) {
  Enter();
  // Puts a snapshot in the cache by hand. In wave 1 there is none yet, so the null check at the
  // end would otherwise prove nothing about clearing it.
  BattleCache::Instance()->RecordMaster(100, 101, 1, 3);
  Die();
  auto* dead = Wnd<game::UIDeadWnd>("UIDeadWnd");
  EXPECT_EQ(TextOf(dead->CountDownText), "5");
  // 41 frames are 1.025 s, just past the first second, so 5 becomes 4. After 161 frames, 4.025 s,
  // it shows 1, and after 201, 5.025 s, the run is over.
  dbtest::StepFrames(41);
  EXPECT_EQ(TextOf(dead->CountDownText), "4");
  dbtest::StepFrames(120);
  EXPECT_EQ(TextOf(dead->CountDownText), "1");
  EXPECT_EQ(State(), BattleScene::C_StateDead);
  dbtest::StepFrames(40);
  EXPECT_EQ(State(), BattleScene::C_StateOver);
  EXPECT_EQ(BattleCache::Instance()->GetCacheStorage(), nullptr);
}

TEST_F(BattleFlowTest, ReviveByAdCountsABattleAndASecondDeathShowsTheDeathWindowAgain) {
  Enter();
  // Read after entering, so the difference checked below comes from the revive alone.
  const int battles = DataMgr::Instance()->BattledCnt();
  Die();
  Click(Wnd<game::UIDeadWnd>("UIDeadWnd")->ReviveBtn);
  // The countdown stops with the click, so it cannot end the run while the video plays.
  EXPECT_FALSE(Wnd<game::UIDeadWnd>("UIDeadWnd")->IsCountingDown());
  PlayOut();
  EXPECT_EQ(State(), BattleScene::C_StateHud);
  ASSERT_TRUE(dbtest::StepUntil([] { return Logic()->IsLevelRunning(); }, 100));
  EXPECT_EQ(DataMgr::Instance()->BattledCnt(), battles + 1);
  EXPECT_EQ(Logic()->CurLevelId(), 1);

  Die();
  // The second death has to start the countdown anew, although the revive stopped it the first
  // time.
  EXPECT_TRUE(Wnd<game::UIDeadWnd>("UIDeadWnd")->IsCountingDown());
  Click(Wnd<game::UIDeadWnd>("UIDeadWnd")->CancelBtn);
  EXPECT_EQ(State(), BattleScene::C_StateOver);
}

// Makes the videos fail for its tests. The set-up still waits for a loaded video, so the failure
// comes when it is shown, not while it loads.
class FailedVideoTest : public BattleFlowTest {
 protected:
  eng::AdNetworkMode AdsMode() const override { return eng::AdNetworkMode::Fail; }
};

TEST_F(FailedVideoTest, ReviveWithAFailedVideoEndsTheRun) {
  Enter();
  Die();
  Click(Wnd<game::UIDeadWnd>("UIDeadWnd")->ReviveBtn);
  PlayOut();
  EXPECT_EQ(State(), BattleScene::C_StateOver);
  // 250 frames are 6.25 s, longer than the whole five-second countdown.
  dbtest::StepFrames(250);  // the stopped countdown does not end it a second time
  EXPECT_EQ(State(), BattleScene::C_StateOver);
}

struct OverCase {
  bool Doubled;
  // The total the run adds to the owned coins, with the doubling included, not the extra from the
  // video alone.
  int Paid;
};

// The parameter interface is mixed in separately because the base fixture is not a parameterised
// one.
class OverWndTest : public BattleFlowTest, public testing::WithParamInterface<OverCase> {};

TEST_P(OverWndTest, ShowsTheRunsRecordsAndPaysTheReward) {
  // Gives wave 7 a known reward of 100; with the 20 extra coins set below, the run pays 120.
  AddRows<game::LevelCfgCategory>(R"([{"Id": 7, "AttrFactor": 1.0, "RewardCoinCnt": 100,
    "NPC1Id": 1101, "NPC1Cnt": 2, "NPC1Weapon": 101001}])");
  DataMgr* data = DataMgr::Instance();
  // The run's 40 kills beat this 35 and make a new record, while its wave 7 stays under the 9 set
  // next, so one record must change and the other must not.
  data->SetHisMaxKill(35);
  data->SetHisMaxLevel(9);
  const int coins = data->OwnCoinCnt();
  BattleCache::Instance()->RecordMaster(500, 101, 1, 7);  // a run quit at wave 7
  Enter(true);
  ASSERT_EQ(Logic()->CurLevelId(), 7);
  Logic()->TotalKillNPCCnt = 40;
  Logic()->ExtGotCoinCnt = 20;
  Die();
  Click(Wnd<game::UIDeadWnd>("UIDeadWnd")->CancelBtn);
  ASSERT_EQ(State(), BattleScene::C_StateOver);
  auto* over = Wnd<game::UIOverWnd>("UIOverWnd");
  EXPECT_EQ(TextOf(over->TitleText), "能打40个鸭");
  EXPECT_EQ(TextOf(over->HisMaxText), "新记录");
  EXPECT_EQ(TextOf(over->CurLevelIdText), "打到第<Color=#fea005>7</Color>波");
  EXPECT_EQ(TextOf(over->RewardText), "奖励金币<Color=#fea005>120</Color>");
  EXPECT_EQ(data->HisMaxKill(), 40);
  EXPECT_EQ(data->HisMaxLevel(), 9);
  // Paid and stored with the records as the run ended: a quit here keeps it.
  EXPECT_EQ(data->OwnCoinCnt(), coins + 120);
  const std::string stored = eng::Prefs::GetString("DataStorage");
  // The comma after 40 pins the whole number, so 400 would not match. The closing brace in the
  // next check does the same for the coins, and also requires them to be the last field.
  EXPECT_NE(stored.find(R"("HisMaxKill":40,)"), std::string::npos) << stored;
  EXPECT_NE(stored.find("\"OwnCoinCnt\":" + std::to_string(coins + 120) + "}"), std::string::npos) << stored;
  EXPECT_TRUE(eng::Prefs::GetString("CacheStorage").empty());
  // Sharing has no action here: the button does not show off the mini-game channel.
  EXPECT_FALSE(over->ShareBtn->GetGameObject()->ActiveInHierarchy());
  EXPECT_EQ(State(), BattleScene::C_StateOver);

  if (GetParam().Doubled) {
    Click(over->MultRewardBtn);
    PlayOut();
    EXPECT_FALSE(over->MultRewardBtn->GetGameObject()->ActiveSelf());
    dbtest::StepFrames(120);  // the coins' flight
    EXPECT_EQ(TextOf(over->RewardText), "奖励金币<Color=#fea005>240</Color>");
  }
  // The first 120 was paid when the run ended, so the video adds only another 120 to reach 240.
  // Going home afterwards must pay nothing more.
  EXPECT_EQ(data->OwnCoinCnt(), coins + GetParam().Paid);  // the video paid its difference
  Click(over->BackHomeBtn);
  EXPECT_EQ(data->OwnCoinCnt(), coins + GetParam().Paid);
  ASSERT_TRUE(dbtest::StepUntil([] { return eng::SceneManager::ActiveSceneIndex() == 1; }, 20));
}

INSTANTIATE_TEST_SUITE_P(Reward, OverWndTest, testing::Values(OverCase{false, 120}, OverCase{true, 240}));

TEST_F(BattleFlowTest, PauseGoesOnOrQuitsKeepingTheRunToResume) {
  Enter();
  // Wave 1 has to be cleared first: a run is recorded when the next wave starts, so quitting
  // earlier would leave nothing to resume.
  for (auto& duck : Logic()->NPCList) duck->ForceDie();
  auto* hud = Wnd<game::UIBattleWnd>("UIBattleWnd");
  ASSERT_TRUE(dbtest::StepUntil([&] { return hud->SelBuffPanelGo->ActiveSelf(); }, 400));
  Click(hud->B1SelBtn);
  Click(hud->NoMultBtn);
  ASSERT_TRUE(dbtest::StepUntil([] { return Logic()->CurLevelId() == 2 && Logic()->IsLevelRunning(); }, 400));
  Click(hud->PauseBtn);
  ASSERT_EQ(State(), BattleScene::C_StatePause);
  EXPECT_FALSE(Logic()->IsLevelRunning());
  auto* pause = Wnd<game::UIPauseWnd>("UIPauseWnd");
  Click(pause->CancelBtn);
  EXPECT_EQ(State(), BattleScene::C_StateHud);
  EXPECT_TRUE(Logic()->IsLevelRunning());

  Click(hud->PauseBtn);
  // Taken just before quitting, to show that leaving through the pause window does not count as a
  // battle.
  const int battles = DataMgr::Instance()->BattledCnt();
  Click(pause->OverBtn);
  ASSERT_TRUE(dbtest::StepUntil([] { return eng::SceneManager::ActiveSceneIndex() == 1; }, 20));
  EXPECT_EQ(DataMgr::Instance()->BattledCnt(), battles);
  ASSERT_NE(BattleCache::Instance()->GetCacheStorage(), nullptr);
  EXPECT_EQ(BattleCache::Instance()->GetCacheStorage()->CurBattleLevelId, 2);

  // Loads the scene again in continue mode, which must pick up the cached wave 2 rather than start
  // at 1.
  Enter(true);
  EXPECT_EQ(Logic()->CurLevelId(), 2);
}

TEST_F(FailedVideoTest, TheHudShowsTheCounterOnItsFirstUpdateAndAFailedDoublingStillGrantsTheBuffOnce) {
  Enter();
  auto* hud = Wnd<game::UIBattleWnd>("UIBattleWnd");
  // Hidden on purpose, so the panel being active afterwards is the work of UpdateRemainInfo.
  hud->ShowLevelInfoPanel(false);
  hud->UpdateRemainInfo(3, 5);
  EXPECT_TRUE(hud->InfoPanelGo->ActiveSelf());
  EXPECT_EQ(TextOf(hud->RemainInfoText), "剩<Color=White>3/5</Color>");

  const std::vector<game::BuffCfgEntry> offer = game::BuffCfgUtil::GetRandomBuffItem(2);
  ASSERT_EQ(offer.size(), 3u);
  std::vector<std::pair<int, int>> calls;
  // The test passes its own callback, so the choice is recorded here and not applied to the
  // battle.
  hud->ShowSelBuffPanel(offer, [&](int idx, int mult) { calls.emplace_back(idx, mult); });
  EXPECT_TRUE(hud->SelBuffPanelGo->ActiveSelf());
  EXPECT_EQ(TextOf(hud->B2DescText), game::BuffTextUtil::OfferText(offer[1], Logic()->Master()->MaxHp));
  Click(hud->B2SelBtn);
  EXPECT_FALSE(hud->SelBuffPanelGo->ActiveSelf());
  EXPECT_TRUE(hud->SelBuffMultPanelGo->ActiveSelf());
  Click(hud->MultAdBtn);
  PlayOut();
  // The second card has index 1, and the failed video leaves the multiplier at 1. Comparing the
  // whole list also shows that the callback ran just once.
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_FALSE(hud->SelBuffMultPanelGo->ActiveSelf());
  EXPECT_EQ(TextOf(hud->BuffTipText), hud->GetBuffDescTipString(offer[1], 1));
}

}  // namespace

namespace {

// Needs neither ads nor a running battle, since both windows are instantiated straight from their
// resources.
class FightFaceLookTest : public dbtest::EngineTest {};

// Both modes' fight faces read and look the same: the same words on the
// same buttons and panels (the endless one once had its own words and
// green buttons).
TEST_F(FightFaceLookTest, TheEndlessFaceReadsAndLooksAsTheChaptersDoes) {
  eng::GameObject* endless = eng::Resources::Instantiate("BattleUI/UIBattleWnd");
  eng::GameObject* chapter = eng::Resources::Instantiate("PveUI/UIPveMainWnd");
  ASSERT_TRUE(endless && chapter);
  for (const char* path : {"PauseBtn", "SelWeaponBtn", "SelBuffPanel/Panel/Header", "SelBuffPanel/Panel/B1SelBtn",
                           "SelBuffPanel/Panel/Hint", "SelBuffMultPanel/Panel/Header",
                           "SelBuffMultPanel/Panel/NoMultBtn", "SelBuffMultPanel/Panel/MultAdBtn"}) {
    SCOPED_TRACE(path);
    eng::Transform* e = endless->GetTransform()->Find(path);
    eng::Transform* c = chapter->GetTransform()->Find(path);
    ASSERT_TRUE(e && c);
    auto* et = e->GetGameObject()->GetComponentInChildren<eng::Text>(true);
    auto* ct = c->GetGameObject()->GetComponentInChildren<eng::Text>(true);
    ASSERT_TRUE(et && ct);
    EXPECT_EQ(et->GetText(), ct->GetText());
    auto* ei = e->GetGameObject()->GetComponent<eng::Image>();
    auto* ci = c->GetGameObject()->GetComponent<eng::Image>();
    // An object without an Image compares as an empty path, so both sides may lack one, but a
    // sprite on one side only is a difference.
    EXPECT_EQ(ei ? ei->SpritePath : "", ci ? ci->SpritePath : "");
  }
}

}  // namespace
}  // namespace endlesstest
