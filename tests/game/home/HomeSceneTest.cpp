/*
 * Drives the real home scene over small tables and follows the player's ways out of it: the prompt
 * to continue a cached run, the chapter select, and the move to the play scene. A test caches a
 * run if it needs one, enters the scene, then taps buttons or calls HomeScene, and reads the
 * result from the current UI state, the cached storage and the shared ToPveParam. The static
 * IsEnterHomeScene flag decides whether an entry counts as the launch, so it must be set before
 * EnterHome. A last test covers the scrolling background.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/actors/ActorRoot.h"
#include "game/home/HomeLogic.h"
#include "game/home/HomeScene.h"
#include "game/home/MeshMoveBg.h"
#include "game/home/UIContinueWnd.h"
#include "game/persistence/PersistenceFixture.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"

namespace {

using namespace game;

dbtest::Tables HomeSceneTables() {
  dbtest::Tables t = dbtest::DefaultTables();
  // Chapters 101 and 102 are the only ones with a row; a test below uses 109 as a chapter without
  // one.
  t["PveCfg"] = R"({"_entryList":[{"Id":101,"Name":"池塘初战"},{"Id":102,"Name":"稻田风波"}]})";
  t["ActorCfg"] = R"({"_entryList":[{"Id":101001,"MaxHp":120,"Atk":11,"MoveSpeed":16500,"TurnSpeed":720,"AttackSpeed":11200},
                                     {"Id":101002,"MaxHp":140,"Atk":13,"MoveSpeed":16500,"TurnSpeed":720,"AttackSpeed":11200}]})";
  t["WeaponCfg"] = R"({"_entryList":[{"Id":101,"Name":"拳头"},{"Id":201,"Name":"扫帚"},{"Id":501,"Name":"西瓜"}]})";
  t["WeaponLvCfg"] = R"({"_entryList":[{"Id":101001,"Atk":5},{"Id":201001,"Atk":8},{"Id":501001,"Atk":12}]})";
  return t;
}

// The real home scene (scene 1) over small tables; scene loads are counted.
class HomeSceneTest : public dbtest::PersistenceTest {
 protected:
  void SetUp() override {
    PersistenceTest::SetUp();
    eng::EventSystem::Reset();
    LoadTables(HomeSceneTables());
    // False makes the next entry count as the launch, when a cached run is offered unasked. Tests
    // that set it to true skip that offer.
    HomeScene::IsEnterHomeScene = false;
    eng::SceneManager::SetBuildScenes({"Scenes/Boot", "Scenes/Home", "Scenes/Play"});
    _loads = eng::SceneManager::SceneLoadedEvent().Subscribe([this](int i) { Loaded.push_back(i); });
  }
  void TearDown() override {
    // The subscription's lambda captures this fixture, so it is dropped before the fixture goes
    // away.
    _loads.Reset();
    HomeScene::IsEnterHomeScene = false;
    PersistenceTest::TearDown();
  }
  void CacheRun(int pveId, int level) {
    // RecordMaster takes the level before the chapter id, the reverse of this helper's own
    // parameters.
    Data().Load();
    Pve().Load();
    Pve().RecordMaster(90, 101, 1, level, pveId);
  }
  // Loads the home scene and runs its first frame.
  UIService* EnterHome() {
    eng::SceneManager::LoadScene(1);
    dbtest::StepFrames(2);
    UIService* ui = UIService::Instance();
    EXPECT_TRUE(ui && HomeScene::Instance());
    return ui;
  }
  // Adding 0.5 rounds to the nearest frame, so a float quotient just under a whole number does not
  // lose one: 0.15 s at 1/40 s a frame gives 6.
  static void StepSeconds(float s) { dbtest::StepFrames(static_cast<int>(s / dbtest::C_FrameTime + 0.5f)); }
  static void Tap(const eng::Ref<UIButton>& b) {
    // A failed ASSERT returns from Tap alone; the calling test runs on and its next check reports
    // the state that did not change.
    ASSERT_TRUE(b && b->GetGameObject()->ActiveInHierarchy());
    eng::Vec2 at = uitest::ScreenCenter(b->GetComponent<eng::RectTransform>());
    eng::EventSystem::InjectTap(0, at, at);
  }
  static UIContinueWnd* Prompt(UIService* ui) { return ui->GetWnd<UIContinueWnd>(UIContinueWnd::C_WndName); }
  // Runs frames until a scene load happened (the transition waits 0.2 s).
  bool StepToLoad(int index) {
    // The load of the home scene is in the list too, hence the check on the last entry. The limit
    // of 40 frames is 1 s, well over the 0.2 s wait.
    return dbtest::StepUntil([&] { return !Loaded.empty() && Loaded.back() == index; }, 40);
  }

  uitest::ScreenScope _screen{1080, 1920};
  std::vector<int> Loaded;
  eng::Subscription _loads;
};

TEST_F(HomeSceneTest, AtLaunchACachedRunIsOfferedAfterAQuarterSecondAndCancelGoesBackHome) {
  CacheRun(102, 3);
  UIService* ui = EnterHome();
  EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateHome);
  StepSeconds(0.15f);
  EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateHome);  // not before 0.25 s
  StepSeconds(0.15f);
  ASSERT_EQ(ui->CurUIStateId, HomeScene::C_StateContinue);
  UIContinueWnd* prompt = Prompt(ui);
  // The flag tells how the prompt was opened, 1 at launch and 0 from the play button. Cancel leads
  // home in the first case and to the chapter select in the second.
  EXPECT_EQ(prompt->OpenFlag, 1);
  EXPECT_EQ(prompt->GoOnLevelText->GetText(), "稻田风波\n\n第3波");
  Tap(prompt->CancelBtn);
  EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateHome);
  EXPECT_FALSE(Pve().GetCacheStorage());
  // A later return home in the same launch offers nothing.
  CacheRun(101, 2);
  ui = EnterHome();
  StepSeconds(0.5f);
  EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateHome);
}

TEST_F(HomeSceneTest, ThePlayButtonOffersTheCachedRunAndItsCancelOpensTheChapterSelectWithoutTrial) {
  HomeScene::IsEnterHomeScene = true;
  CacheRun(101, 2);
  UIService* ui = EnterHome();
  // Puts trial weapon 501 into the shared parameter first; without it the check for 0 after the
  // cancel would prove nothing.
  HomeScene::Instance()->ToPve(501);
  HomeScene::Instance()->OnHomeToPve();
  ASSERT_EQ(ui->CurUIStateId, HomeScene::C_StateContinue);
  EXPECT_EQ(Prompt(ui)->OpenFlag, 0);
  Tap(Prompt(ui)->CancelBtn);
  EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateSelect);
  EXPECT_EQ(ToPveParam::Shared().TryWeaponId, 0);
  EXPECT_FALSE(Pve().GetCacheStorage());
}

TEST_F(HomeSceneTest, ACachedRunOfAChapterWithoutARowIsDroppedSilently) {
  for (bool atLaunch : {true, false}) {
    SCOPED_TRACE(atLaunch ? "at launch" : "play button");
    HomeScene::IsEnterHomeScene = !atLaunch;
    // Cached anew on each pass, because the pass before ends with the storage dropped.
    CacheRun(109, 2);
    UIService* ui = EnterHome();
    if (atLaunch) {
      StepSeconds(0.5f);
      EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateHome);
    } else {
      HomeScene::Instance()->OnHomeToPve();
      EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateSelect);
    }
    EXPECT_FALSE(Pve().GetCacheStorage());
  }
}

TEST_F(HomeSceneTest, GoingOnResumesTheCachedChapterBehindTheLoadingOverlay) {
  CacheRun(102, 3);
  UIService* ui = EnterHome();
  // 0.3 s is 12 frames, just past the 0.25 s after which the prompt opens.
  StepSeconds(0.3f);
  ASSERT_EQ(ui->CurUIStateId, HomeScene::C_StateContinue);
  Tap(Prompt(ui)->GoOnBtn);
  EXPECT_FALSE(ui->GetGameObject()->ActiveSelf());  // the windows go at once
  ASSERT_TRUE(StepToLoad(HomeScene::C_PlaySceneIndex));
  const ToPveParam& to = ToPveParam::Shared();
  EXPECT_EQ(to.PveId, 102);
  EXPECT_TRUE(to.IsContinueModel);
  EXPECT_EQ(to.TryWeaponId, 0);
  EXPECT_TRUE(Pve().GetCacheStorage());  // the run resumes from it
}

TEST_F(HomeSceneTest, ATrialWeaponIsShownAtHomeAndPlayedInAFreshRunOfTheChosenChapter) {
  HomeScene::IsEnterHomeScene = true;
  CacheRun(101, 4);
  UIService* ui = EnterHome();
  HomeScene::Instance()->ToPve(501);
  EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateSelect);
  // Home again (back from a run): the character holds the trial weapon.
  ui = EnterHome();
  ActorRoot* master = HomeLogic::Instance()->Master.Get();
  ASSERT_TRUE(master);
  EXPECT_EQ(master->CurWeaponId, 501);
  // 120 is MaxHp of row 101001 in the small ActorCfg table, and the character stands at home with
  // full health.
  EXPECT_EQ(master->MaxHp, 120);
  EXPECT_EQ(master->CurHp, 120);
  EXPECT_EQ(master->PId, 101001);
  HomeScene::Instance()->DoGoToPve(102);
  EXPECT_FALSE(Pve().GetCacheStorage());  // the chapter select always starts afresh
  EXPECT_TRUE(ui->GetGameObject()->ActiveSelf());  // home stays under the overlay
  ASSERT_TRUE(StepToLoad(HomeScene::C_PlaySceneIndex));
  const ToPveParam& to = ToPveParam::Shared();
  EXPECT_EQ(to.PveId, 102);
  EXPECT_FALSE(to.IsContinueModel);
  EXPECT_EQ(to.TryWeaponId, 501);
}

TEST_F(HomeSceneTest, ThePromptWithNothingCachedFallsBackToTheHomeWindow) {
  HomeScene::IsEnterHomeScene = true;
  UIService* ui = EnterHome();
  // Opens the state directly, with no run cached, so the prompt has nothing to show and must hand
  // over to the home window.
  ui->ShowState(HomeScene::C_StateContinue);
  EXPECT_EQ(ui->CurUIStateId, HomeScene::C_StateHome);
  EXPECT_FALSE(Prompt(ui)->GetGameObject()->ActiveSelf());
}

TEST_F(HomeSceneTest, TheBackgroundScrollsInRealTimeAndResetsWhenDestroyed) {
  HomeScene::IsEnterHomeScene = true;
  EnterHome();
  eng::GameObject* bg = eng::World::Find("Background");
  ASSERT_TRUE(bg);
  auto* mr = bg->GetComponent<eng::MeshRenderer>();
  // With scaled time stopped, any movement of the offset has to come from real time.
  eng::Time::SetTimeScale(0);
  dbtest::StepFrames(20);
  const float x1 = mr->GetFloat(MeshMoveBg::C_XFloat);
  dbtest::StepFrames(40);
  const float x2 = mr->GetFloat(MeshMoveBg::C_XFloat);
  eng::Time::SetTimeScale(1);
  EXPECT_GT(x2, x1);  // moves on while the game stands still
  const float t = static_cast<float>(eng::Time::RealtimeSinceStartup());
  // The value was set during the last frame and the clock is read afterwards, so two frames of
  // travel are allowed: 0.03 * 2 / 40 = 0.0015.
  EXPECT_NEAR(x2, t * 0.03f, 0.03f * 2 * dbtest::C_FrameTime);
  EXPECT_NEAR(mr->GetFloat(MeshMoveBg::C_YFloat), t * 0.015f, 0.015f * 2 * dbtest::C_FrameTime);
  EXPECT_EQ(mr->TextureOffset(), eng::Vec2(mr->GetFloat(MeshMoveBg::C_XFloat), mr->GetFloat(MeshMoveBg::C_YFloat)));
  // Destroys the scrolling component alone; the renderer stays, so its offset can still be read
  // after the frame.
  eng::World::Destroy(bg->GetComponent<MeshMoveBg>());
  dbtest::StepFrames(1);
  EXPECT_EQ(mr->TextureOffset(), eng::Vec2(0));
}

}  // namespace
