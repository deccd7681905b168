/*
 * Checks the home windows that show progress: chapter select, character window, coin bar and
 * mini-game buttons. The chapter, character and coin tests write stored data first, then open the
 * home UI in the window's state and read back texts and visible objects. A window that is already
 * built takes in changed progress when its state is left and entered again. Time is stepped by
 * hand, since a scene start, an ad and the flying coins need it to pass.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/SceneManager.h"
#include "game/actors/ActorRoot.h"
#include "game/home/HomeFlowCalls.h"
#include "game/home/UIActorAttr.h"
#include "game/home/UIActorWnd.h"
#include "game/home/UIMiniGameBtn.h"
#include "game/home/UISelPveItem.h"
#include "game/home/UISelPveWnd.h"
#include "game/home/UITopWnd.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIFlyElementSys.h"
#include "HomeTestEnv.h"

namespace {

using namespace game;

class ProgressWndTest : public hometest::HomeTest {
 protected:
  // A `from` other than 0 is entered first, so that the window is reached from that state; 0 goes
  // straight to `state`. It returns void because ASSERT_TRUE leaves the function it stands in.
  void Open(int state, int from = 0) {
    _ui = OpenHomeUI();
    ASSERT_TRUE(_ui);
    if (from != 0) _ui->ShowState(from);
    _ui->ShowState(state);
    dbtest::StepFrames(1);
  }
  static std::string Text(const eng::Ref<eng::Text>& t) { return TextOf(t); }
  // The chapter the home scene was asked to start (written as it leaves).
  static int Started() {
    // The chapter id is not expected right after the tap, so the scene gets 0.3 s to leave.
    StepSeconds(0.3f);
    return ToPveParam::Shared().PveId;
  }
  UIService* _ui = nullptr;
};

TEST_F(ProgressWndTest, ChaptersOpenWhenTheChapterTheyNeedIsFinished) {
  Pve().RecordPveHisMaxLvId(101, 9);  // more than its 5 levels: shown as 5
  Open(5);
  auto* w = _ui->GetWnd<UISelPveWnd>("UISelPveWnd");
  ASSERT_TRUE(w);
  UISelPveItem* i101 = w->ItemOf(101);
  UISelPveItem* i102 = w->ItemOf(102);
  UISelPveItem* i103 = w->ItemOf(103);
  ASSERT_TRUE(i101 && i102 && i103);
  EXPECT_FALSE(i101->IsLocked());
  EXPECT_EQ(Text(i101->_progressText), "5/5");
  EXPECT_EQ(i101->_iconImg->SpritePath, "PveIcons/101");
  EXPECT_TRUE(i102->IsLocked());
  EXPECT_TRUE(On(i102->_lockGo));
  EXPECT_FALSE(On(i102->_progressGo));
  EXPECT_FLOAT_EQ(i102->GetTransform()->LocalPosition().x, 20);
  EXPECT_FLOAT_EQ(i102->GetTransform()->LocalScale().x, 0.95f);
  EXPECT_FLOAT_EQ(i101->GetTransform()->LocalScale().x, 1);
  Tap(i102->_btn.Get());
  EXPECT_TRUE(On(i102->_tipsGo));
  EXPECT_EQ(Text(i102->_tipsText), UISelPveItem::C_LockedTip);
  EXPECT_FALSE(UICommon::Instance()->IsLoadingShown());

  // 101 won and 102 too: 102 reads 0 of its 3 levels; the last chapter
  // only ever says it is coming.
  Pve().OnPveFinished(101);
  // Going to state 0 and back makes the window read the progress again. The items are the same
  // objects, so i102 and i103 stay usable.
  _ui->ShowState(0);
  _ui->ShowState(5);
  EXPECT_FALSE(i102->IsLocked());
  EXPECT_EQ(Text(i102->_progressText), "0/3");
  EXPECT_FLOAT_EQ(i102->GetTransform()->LocalPosition().x, 0);
  EXPECT_FALSE(On(i102->_tipsGo));
  EXPECT_TRUE(i103->IsLocked());
  EXPECT_FALSE(On(i103->_comingSoonGo));
  Pve().OnPveFinished(102);
  _ui->ShowState(0);
  _ui->ShowState(5);
  EXPECT_FALSE(i103->IsLocked());
  EXPECT_TRUE(On(i103->_comingSoonGo));
  Tap(i103->_btn.Get());
  EXPECT_EQ(Text(i103->_tipsText), UISelPveItem::C_ComingSoonTip);
  EXPECT_FALSE(UICommon::Instance()->IsLoadingShown());
  // An open chapter starts fresh from its item.
  Pve().RecordMaster(100, 101, 1, 2, 101);
  Tap(i102->_btn.Get());
  EXPECT_EQ(Started(), 102);
  // The run recorded above is gone: a start from the item does not resume it.
  EXPECT_EQ(Pve().GetCacheStorage(), nullptr);
}

// However it is opened (from home, or by a weapon trial) it has a way out.
TEST_F(ProgressWndTest, AChapterSelectHasItsCloseButtonAlsoAfterAWeaponTrialAndStartsTheFirstChapter) {
  for (int from : {0, 3}) {
    SCOPED_TRACE(from);
    FreshStart();
    Open(5, from);
    auto* w = _ui->GetWnd<UISelPveWnd>("UISelPveWnd");
    ASSERT_TRUE(w);
    EXPECT_TRUE(On(w->CloseBtn));
    EXPECT_EQ(w->CurSelingPveId(), 101);
    // Cleared because the parameter is shared, and the second pass could otherwise find the 101 of
    // the first.
    ToPveParam::Shared().PveId = 0;
    Tap(w->StartBtn.Get());
    EXPECT_EQ(Started(), 101);
  }
}

TEST_F(ProgressWndTest, TheCharacterWindowShowsNowAndNextAndTheOutfitTheLevelBrings) {
  Data().SetUsingActorLevel(4);
  // One coin short of the price of 200, so that a single coin more turns the button on while the
  // window is open.
  Data().SetOwnCoinCnt(199);
  Open(2);
  ASSERT_TRUE(Master());
  auto* w = _ui->GetWnd<UIActorWnd>("UIActorWnd");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->MaxLv(), 30);
  EXPECT_EQ(Text(w->_lvText), "LV4");
  EXPECT_EQ(Text(w->_lvNameText), "鸭霸4");
  using A = UIActorWnd::ActorAttr;
  // Each pair is the value at level 4 and at level 5: Hp 140 becomes 150, while both speeds stay
  // as they are.
  const std::pair<A, std::pair<const char*, const char*>> rows[] = {
      {A::Hp, {"140", "150"}}, {A::Atk, {"14", "15"}}, {A::MoveSpeed, {"100%", "100%"}}, {A::AttackSpeed, {"112%", "112%"}}};
  for (auto [a, values] : rows) {
    UIActorAttr* r = w->AttrRow(a);
    ASSERT_TRUE(r);
    EXPECT_EQ(Text(r->_typeText), UIActorWnd::AttrLabel(a));
    EXPECT_EQ(Text(r->_curText), values.first);
    EXPECT_EQ(Text(r->_nextText), values.second);
  }
  EXPECT_EQ(Text(w->SkinTipText), "升级至LV5可获得装备厨师帽");
  EXPECT_EQ(Text(w->_lvUpNeedCoinCntText), "200");
  EXPECT_FALSE(w->_lvUpBtn->IsLogicEnable());
  Data().ChangeOwnCoin(1);  // now covers the price
  EXPECT_TRUE(w->_lvUpBtn->IsLogicEnable());
  Tap(w->_lvUpBtn.Get());
  EXPECT_EQ(Data().UsingActorLevel(), 5);
  EXPECT_EQ(Data().OwnCoinCnt(), 0);
  EXPECT_EQ(Text(w->_lvText), "LV5");
  EXPECT_EQ(Text(w->SkinTipText), "升级至LV10可获得装备武士盔");
  EXPECT_EQ(Master()->CurLv, 5);
  EXPECT_EQ(Master()->CurSkinId, 2);  // the home character follows
  // The window shows an actor of its own, apart from Master(), so the new skin has to reach both.
  ASSERT_TRUE(w->PlayerCopy());
  EXPECT_EQ(w->PlayerCopy()->CurSkinId, 2);
  EXPECT_EQ(w->PlayerCopy()->GetGameObject()->Layer(), 10);
  // The copy stands still in its picture (no falling out of it) and turns.
  eng::Transform* copyTf = w->PlayerCopy()->GetTransform();
  const float yaw = copyTf->LocalEulerAngles().y;
  StepSeconds(1);
  EXPECT_NEAR(copyTf->LocalPosition().y, UIActorWnd::C_ModelPos.y, 1e-3f);
  EXPECT_GT(std::abs(copyTf->LocalEulerAngles().y - yaw), 10.f);

  // At the top: no next values, the badge instead of the button.
  Data().SetUsingActorLevel(30);
  // Level 30 equals MaxLv(), so there is no next level to compare with; the window is entered
  // again to show that.
  _ui->ShowState(0);
  _ui->ShowState(2);
  EXPECT_FALSE(On(w->_lvUpBtn));
  EXPECT_TRUE(On(w->_maxLvSignGo));
  EXPECT_FALSE(On(w->AttrRow(A::Hp)->_nextGo));
  EXPECT_EQ(Text(w->AttrRow(A::Hp)->_nextText), "");
  EXPECT_EQ(Text(w->SkinTipText), "");
}

// The text is Value / Normal in percent, rounded to one decimal, with a zero decimal dropped:
// 32250 / 32000 = 1.0078 reads 100.8%, and 10000 / 10000 reads 100%. With a Normal of 0 there is
// nothing to divide by, and the bare value is shown.
TEST(ActorAttrText, SpeedsReadAsPercentOfNormalNeverAsABareOffset) {
  const struct {
    int Value, Normal;
    const char* Text;
  } cases[] = {{10000, 10000, "100%"}, {10060, 10000, "100.6%"}, {12340, 10000, "123.4%"},
               {32250, 32000, "100.8%"}, {41750, 32000, "130.5%"}, {5, 0, "5"}};
  for (const auto& c : cases) EXPECT_EQ(UIActorWnd::PercentText(c.Value, c.Normal), c.Text) << c.Value;
}

TEST_F(ProgressWndTest, TheCoinBarCountsUpAfterTheFlyingCoinsAndDownAtOnce) {
  // The bar keeps its own stored count, here 100, beside the owned 250; the gap of 150 is what
  // flies in.
  eng::Prefs::SetInt(UITopWnd::C_CoinCntViewKey, 100);
  Data().SetOwnCoinCnt(250);  // won while away
  Open(0);
  dbtest::StepFrames(1);
  UITopWnd* top = _ui->GetGameObject()->GetComponentInChildren<UITopWnd>(true);
  ASSERT_TRUE(top);
  EXPECT_EQ(Text(top->CoinCntText), "100");
  const float flight = UIFlyElementSys::EffectDuration(UIFlyElementSys::C_MinCoins);
  // Just before the flight ends both the text and the stored view still read 100; 0.2 s later,
  // past the end, both read 250.
  StepSeconds(flight - 0.1f);
  EXPECT_EQ(Text(top->CoinCntText), "100");
  EXPECT_EQ(UITopWnd::CoinCntView(), 100);
  StepSeconds(0.2f);
  EXPECT_EQ(Text(top->CoinCntText), "250");
  EXPECT_EQ(UITopWnd::CoinCntView(), 250);
  Data().ChangeOwnCoin(-70);
  EXPECT_EQ(Text(top->CoinCntText), "180");
  EXPECT_EQ(UITopWnd::CoinCntView(), 180);
}

struct MiniGameCase {
  const char* Name;
  MiniGameUnlockType Type;
  eng::AdNetworkMode Ads;
  std::vector<int> Loads;  // scene loads asked for after the first and the second tap
  // Counts the visits that found the game locked, whether or not the ad was then watched to its
  // end.
  int AdsAsked;
};

TEST_F(ProgressWndTest, MiniGamesOpenFreeAfterOneAdOrAfterAnAdEachTime) {
  const MiniGameCase cases[] = {
      {"free", MiniGameUnlockType::None, eng::AdNetworkMode::Watch, {1, 2}, 0},
      {"one ad for good", MiniGameUnlockType::AdJustOnce, eng::AdNetworkMode::Watch, {1, 2}, 1},
      {"an ad every time", MiniGameUnlockType::AdEveryOnce, eng::AdNetworkMode::Watch, {1, 2}, 2},
      {"an ad not watched", MiniGameUnlockType::AdJustOnce, eng::AdNetworkMode::CloseEarly, {0, 0}, 2},
  };
  for (const MiniGameCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FreshStart();
    UseNetwork(c.Ads);
    AdReady();
    Log.Clear();
    auto* mini = eng::GameObject::Create("MiniGame")->AddComponent<UIMiniGameBtn>();
    mini->GSceneKey = "MiniTest";  // no such scene: each load asked for is logged and nothing changes
    mini->UnlockType = c.Type;
    auto loads = [&] {
      int n = 0;
      for (const auto& l : Log.Lines()) n += l.Text.find("'Scenes/MiniTest'") != std::string::npos;
      return n;
    };
    int ads = 0;
    for (size_t visit = 0; visit < c.Loads.size(); ++visit) {
      // Read before OnGo, since a watched ad may unlock the game for good.
      ads += !mini->IsUnlocked();
      mini->OnGo();
      StepSeconds(2.0f);  // a video plays out
      EXPECT_EQ(loads(), c.Loads[visit]) << visit;
    }
    EXPECT_EQ(ads, c.AdsAsked);
    // The flag under the scene key becomes 1 only for AdJustOnce after a watched ad. With
    // AdEveryOnce it stays 0, and the second visit finds the game locked again.
    EXPECT_EQ(eng::Prefs::GetInt("MiniTest", 0), c.Type == MiniGameUnlockType::AdJustOnce && c.Loads[0] == 1);
  }
}

}  // namespace
