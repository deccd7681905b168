#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/modes/chapter/PveDieStageCtr.h"
#include "game/modes/chapter/PveIntroCtr.h"
#include "game/modes/chapter/PveOverParam.h"
#include "game/modes/chapter/PveScene.h"
#include "game/modes/chapter/UIPveDeadWnd.h"
#include "game/modes/chapter/UIPveOverWnd.h"
#include "game/modes/chapter/UIPvePauseWnd.h"
#include "game/persistence/DataMgr.h"
#include "game/platform/AdMgr.h"
#include "game/platform/PlatformTestEnv.h"
#include "game/platform/SdkMgr.h"
#include "game/ui/UIButton.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIService.h"

namespace {

using namespace game;

// The authored windows and stage with the scene controller they talk to
// (no run: its enter routine finds no chapter logic and stops).
class ChapterFlowTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    _scene = eng::GameObject::Create("PveScene")->AddComponent<PveScene>();
    _ui = eng::Resources::Instantiate("PveUI/PveUIRoot")->GetComponent<UIService>();
    eng::Resources::Instantiate("PveStage/PveDieStage");
    eng::Resources::Instantiate("PveStage/PveIntro");
    dbtest::StepFrames(8);  // the stage binds to the scene on its first frame
    UICommon::Instance()->CloseLoading();  // left up by the enter routine that found no run
    _ui->ShowState(0);
    _sub = _scene->GameOverEvent.Subscribe([this] { ++_overs; });
  }
  void TearDown() override {
    _sub.Reset();
    PlatformTest::TearDown();
  }
  static void Tap(UIButton* b) {
    ASSERT_TRUE(b && b->GetGameObject()->ActiveInHierarchy());
    eng::Vec2 at = uitest::ScreenCenter(b->GetComponent<eng::RectTransform>());
    eng::EventSystem::InjectTap(0, at, at);
  }
  void StepSeconds(float s) { dbtest::StepFrames(static_cast<int>(s / dbtest::C_FrameTime + 0.5f)); }
  // The died sequence up to the revive offer.
  UIPveDeadWnd* Die() {
    _scene->OnDead();
    StepSeconds(2.5f);
    EXPECT_NE(_ui->CurUIStateId, PveScene::C_StateDead);
    StepSeconds(0.2f);
    EXPECT_EQ(_ui->CurUIStateId, PveScene::C_StateDead);
    auto* dead = _ui->GetWnd<UIPveDeadWnd>("UIPveDeadWnd");
    EXPECT_TRUE(dead && dead->IsCountingDown());
    return dead;
  }

  uitest::ScreenScope _screen{1080, 1920};
  PveScene* _scene = nullptr;
  UIService* _ui = nullptr;
  eng::Subscription _sub;
  int _overs = 0;
};

TEST_F(ChapterFlowTest, TheCountdownRunningOutEndsTheRunAndTheResultShowsTheFailure) {
  PveOverParam p;
  p.OverLevelIdx = 2;
  p.TotalLevelCnt = 4;
  p.RewardCoinCnt = 20;
  _ui->GetWnd<UIPveOverWnd>("UIPveOverWnd")->SetResult(p);  // as the scene hands it over
  Die();  // the offer has been up for 0.1 s
  StepSeconds(4.8f);
  EXPECT_EQ(_overs, 0);
  StepSeconds(0.2f);
  EXPECT_EQ(_overs, 1);
  EXPECT_FALSE(_ui->GetGameObject()->ActiveSelf());  // the final death plays
  StepSeconds(1.3f);
  EXPECT_TRUE(_ui->GetGameObject()->ActiveSelf());
  ASSERT_EQ(_ui->CurUIStateId, PveScene::C_StateOver);
  auto* over = _ui->GetWnd<UIPveOverWnd>("UIPveOverWnd");
  EXPECT_TRUE(over->FailTitleGo->ActiveSelf());
  EXPECT_EQ(over->FailT1->GetText(), "还差2波可过关");
  EXPECT_EQ(_overs, 1);
}

TEST_F(ChapterFlowTest, APaidRevivalCountsABattleAndBringsTheHudBack) {
  SdkMgr::Instance();
  AdMgr::Instance();
  ASSERT_TRUE(dbtest::StepUntil([] { return TopOnSdk::Instance()->HaveVideo(); }, 200));
  DataMgr* data = DataMgr::Instance();
  const int battles = data->BattledCnt();
  auto* dead = Die();
  int relives = 0;
  auto sub = _scene->PlayerReliveEvent.Subscribe([&] { ++relives; });
  Tap(dead->ReviveBtn.Get());
  StepSeconds(1.5f);  // the video lasts a second here
  EXPECT_EQ(relives, 1);
  EXPECT_EQ(data->BattledCnt(), battles + 1);
  StepSeconds(1.0f);  // the revival animation
  EXPECT_EQ(_ui->CurUIStateId, PveScene::C_StateHud);
  EXPECT_TRUE(_ui->GetGameObject()->ActiveSelf());
  StepSeconds(6);
  EXPECT_EQ(_overs, 0);  // the stopped countdown never ends the run
}

TEST_F(ChapterFlowTest, CancelAndAnUnpaidVideoBothEndTheRunOnce) {
  auto* dead = Die();
  Tap(dead->CancelBtn.Get());
  EXPECT_EQ(_overs, 1);
  StepSeconds(2);
  // Again, with no video to show: the revive button ends the run too.
  dead = Die();
  Tap(dead->ReviveBtn.Get());
  StepSeconds(6);
  EXPECT_EQ(_overs, 2);
}

TEST_F(ChapterFlowTest, ThePauseWindowResumesToTheHudAndTheIntroIsTheScenes) {
  _ui->ShowState(PveScene::C_StatePause);
  auto* pause = _ui->GetWnd<UIPvePauseWnd>("UIPvePauseWnd");
  Tap(pause->CancelBtn.Get());
  EXPECT_EQ(_ui->CurUIStateId, PveScene::C_StateHud);
  ASSERT_TRUE(_scene->PlayIntroHandler);
  EXPECT_GT(_scene->PlayIntroHandler(), 0);
}

}  // namespace
