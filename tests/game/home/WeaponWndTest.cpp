/*
 * Drives the weapon window through taps, coin changes and stepped frames, then compares what it
 * shows with the stored profile, the home character and the trial weapon kept in ToPveParam. Open
 * must come first in a test: it creates the home UI, enters state 3 and returns the window. Reopen
 * leaves that state and comes back, which the tests do after writing coins or levels straight into
 * the profile. The last two tests measure geometry instead, with button rectangles against the
 * list and model corners projected through the picture's camera.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/ui/UIRTImage.h"
#include "game/actors/ActorRoot.h"
#include "game/config/WeaponCfgEntry.h"
#include "game/home/HomeFlowCalls.h"
#include "game/home/UIWeaponAttrItem.h"
#include "game/home/UIWeaponWnd.h"
#include "game/modes/common/UIWeaponItem.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIListView.h"
#include "game/home/UISelPveWnd.h"
#include "HomeTestEnv.h"

namespace {

using namespace game;

class WeaponWndTest : public hometest::HomeTest {
 protected:
  UIWeaponWnd* Open() {
    _ui = OpenHomeUI();
    if (!_ui) return nullptr;
    _ui->ShowState(3);
    dbtest::StepFrames(1);
    return _ui->GetWnd<UIWeaponWnd>("UIWeaponWnd");
  }
  // Passes through state 6 so that entering 3 is a real change of state. It uses _ui unchecked, so
  // Open must have succeeded before.
  void Reopen() {
    _ui->ShowState(6);
    _ui->ShowState(3);
    dbtest::StepFrames(1);
  }
  // Keeps the order of the cached entries, so comparing the result checks the sorting as well as
  // the ids.
  static std::vector<int> Listed(UIWeaponWnd* w) {
    std::vector<int> ids;
    for (auto* e : w->CachedEntries()) ids.push_back(e->Id);
    return ids;
  }
  // The item's visible parts, e.g. "Bg1 UsingFlag".
  static std::string Look(UIWeaponItem* i) {
    std::string s;
    // Puts a space only between names. The order of the calls below fixes the order in the string,
    // so an expected look must name its parts in that same order.
    auto add = [&](const char* n, bool on) {
      if (on) s += (s.empty() ? "" : " ") + std::string(n);
    };
    add("Bg1", On(i->Bg1));
    add("Bg2", On(i->Bg2));
    add("Bg3", On(i->Bg3));
    add("UsingFlag", On(i->UsingFlag));
    add("UseBtn", On(i->UseBtn));
    add("UnlockBtn", On(i->UnlockBtn));
    add("TryBtn", On(i->TryBtn));
    return s;
  }

  // Null until Open has run.
  UIService* _ui = nullptr;
};

TEST_F(WeaponWndTest, ANewProfileUsesTheFistAndSeesEveryOtherWeaponButThePanAsNotOwned) {
  UIWeaponWnd* w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(Listed(w), (std::vector<int>{101, 201, 301, 401, 501, 601}));
  // Weapons not owned share Bg3 and differ in the button: 201 and 601 offer the unlock, 301, 401
  // and 501 the trial.
  const std::pair<int, const char*> looks[] = {{101, "Bg1 UsingFlag"}, {201, "Bg3 UnlockBtn"}, {301, "Bg3 TryBtn"},
                                               {401, "Bg3 TryBtn"},    {501, "Bg3 TryBtn"},    {601, "Bg3 UnlockBtn"}};
  for (auto [id, look] : looks) {
    UIWeaponItem* item = w->ItemOf(id);
    ASSERT_TRUE(item) << id;
    EXPECT_EQ(Look(item), look) << id;
  }
  EXPECT_TRUE(On(w->ItemOf(101)->SelingGo));
  EXPECT_EQ(w->CurWid(), 101);
  EXPECT_EQ(TextOf(w->TitleText), "拳头");
  EXPECT_EQ(TextOf(w->NowLvTitleText), "LV1");
  EXPECT_EQ(TextOf(w->UpLvCoinCntText), "需金币110");
  UIWeaponAttrItem* attr = w->UIAttrItemList[0].Get();
  EXPECT_EQ(TextOf(attr->AttrTitle), "攻击力");
  EXPECT_EQ(TextOf(attr->NowValueText), "11");
  EXPECT_EQ(TextOf(attr->NextValueText), "12");
  EXPECT_TRUE(On(attr->ArrowGo));
  // Empty for the fist, so the text found after the tap on 401 must come from that selection.
  EXPECT_EQ(TextOf(w->_unlockTipsText), "");
  // A weapon won in the endless mode tells how.
  Tap(w->ItemOf(401)->MainBtn.Get());
  EXPECT_EQ(w->CurWid(), 401);
  EXPECT_EQ(TextOf(w->_unlockTipsText), "打过第<color=yellow>20</color>波后自动解锁永久拥有（可试用）");
  EXPECT_TRUE(On(w->ItemOf(401)->SelingGo));
  EXPECT_FALSE(On(w->ItemOf(101)->SelingGo));
}

// Runs three stages on one window. The coins go from 109 to 110 to 0, then from 1000 to 410, and
// the last stage must leave those 410 untouched.
TEST_F(WeaponWndTest, LevelUpCostsTheLevelsPriceAndStopsAtFiftyOrAtTheLastRow) {
  UIWeaponWnd* w = Open();
  ASSERT_TRUE(w);
  // Not enough coins: the button still answers, with the tip, and nothing changes.
  Data().SetOwnCoinCnt(109);
  Reopen();
  EXPECT_FALSE(w->UpLvBtn->IsLogicEnable());
  Tap(w->UpLvBtn.Get());
  EXPECT_EQ(LastTip(), UIWeaponWnd::C_NoCoinTip);
  EXPECT_EQ(Data().GetWeaponLv(101), 1);
  EXPECT_EQ(Data().OwnCoinCnt(), 109);
  Data().ChangeOwnCoin(1);  // coins arriving while open enable it
  EXPECT_TRUE(w->UpLvBtn->IsLogicEnable());
  Tap(w->UpLvBtn.Get());
  EXPECT_EQ(Data().GetWeaponLv(101), 2);
  EXPECT_EQ(Data().OwnCoinCnt(), 0);
  EXPECT_EQ(TextOf(w->NowLvTitleText), "LV2");
  EXPECT_EQ(TextOf(w->UpLvCoinCntText), "需金币120");

  // 49 to 50 costs row 49's price; then the badge instead of the button.
  Data().SetWeaponNewLv(101, 49);
  // More than row 49's price of 590, so that the remainder, 1000 - 590 = 410, shows exactly one
  // payment.
  Data().SetOwnCoinCnt(1000);
  Reopen();
  EXPECT_EQ(TextOf(w->UpLvCoinCntText), "需金币590");
  Tap(w->UpLvBtn.Get());
  EXPECT_EQ(Data().GetWeaponLv(101), 50);
  EXPECT_EQ(Data().OwnCoinCnt(), 410);
  EXPECT_TRUE(On(w->MaxLvSignGo));
  EXPECT_FALSE(On(w->UpLvBtn));
  EXPECT_EQ(TextOf(w->UpLvCoinCntText), "");
  EXPECT_FALSE(On(w->UIAttrItemList[0]->ArrowGo));
  EXPECT_EQ(TextOf(w->UIAttrItemList[0]->NextValueText), "");

  // A weapon whose rows end at 12: the button stays and says so.
  Data().UnlockWeapon(401);
  // Twelve is far below fifty, so it is the end of this weapon's rows and not the level limit that
  // stops the upgrade. That is why the badge stays hidden here.
  Data().SetWeaponNewLv(401, 12);
  Reopen();
  Tap(w->ItemOf(401)->MainBtn.Get());
  EXPECT_TRUE(On(w->UpLvBtn));
  EXPECT_FALSE(On(w->MaxLvSignGo));
  Tap(w->UpLvBtn.Get());
  EXPECT_EQ(LastTip(), UIWeaponWnd::C_MaxLvTip);
  EXPECT_EQ(Data().GetWeaponLv(401), 12);
  EXPECT_EQ(Data().OwnCoinCnt(), 410);
}

TEST_F(WeaponWndTest, BuyingIsEnabledByTheLastCoinAndMakesTheWeaponTheOneInUse) {
  // One coin below the price of 500, so that a single coin added later crosses the limit.
  Data().SetOwnCoinCnt(499);
  // A trial of another weapon is set beforehand; without it the check for 0 after the purchase
  // would prove nothing.
  ToPveParam::Shared().TryWeaponId = 501;
  UIWeaponWnd* w = Open();
  ASSERT_TRUE(w);
  Tap(w->ItemOf(301)->MainBtn.Get());
  EXPECT_TRUE(On(w->BuyBtn));
  EXPECT_TRUE(On(w->TryBtn));
  EXPECT_FALSE(On(w->UpLvBtn));
  EXPECT_EQ(TextOf(w->BuyCoinCntText), "需金币500");
  EXPECT_FALSE(w->BuyBtn->IsLogicEnable());
  Tap(w->BuyBtn.Get());  // ignored while disabled
  EXPECT_FALSE(Data().CheckIsOwnWeapon(301));
  Data().ChangeOwnCoin(1);
  EXPECT_TRUE(w->BuyBtn->IsLogicEnable());
  Tap(w->BuyBtn.Get());
  EXPECT_TRUE(Data().CheckIsOwnWeapon(301));
  // Buying also switches the weapon in use, with no tap on the item's use button.
  EXPECT_EQ(Data().UsingWeaponId(), 301);
  EXPECT_EQ(Data().OwnCoinCnt(), 0);
  EXPECT_EQ(ToPveParam::Shared().TryWeaponId, 0);  // the trial ends
  EXPECT_FALSE(On(w->BuyBtn));
  EXPECT_TRUE(On(w->UpLvBtn));
  EXPECT_EQ(Look(w->ItemOf(301)), "Bg1 UsingFlag");
  EXPECT_EQ(Look(w->ItemOf(101)), "Bg2 UseBtn");
  EXPECT_EQ(Master()->CurWeaponId, 301);
}

TEST_F(WeaponWndTest, UsingAnOwnedWeaponShowsItAtLevelOneOnTheHomeCharacter) {
  Data().UnlockWeapon(201);
  // Any level but 1 would do: the window must show the stored 7 while the home character gets 1,
  // so the two cannot be mistaken for each other.
  Data().SetWeaponNewLv(201, 7);
  UIWeaponWnd* w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(Look(w->ItemOf(201)), "Bg2 UseBtn");
  Tap(w->ItemOf(201)->UseBtn.Get());
  EXPECT_EQ(Data().UsingWeaponId(), 201);
  EXPECT_EQ(w->CurWid(), 201);
  EXPECT_EQ(TextOf(w->NowLvTitleText), "LV7");
  EXPECT_EQ(Look(w->ItemOf(201)), "Bg1 UsingFlag");
  EXPECT_EQ(Look(w->ItemOf(101)), "Bg2 UseBtn");
  EXPECT_EQ(Master()->CurWeaponId, 201);
  EXPECT_EQ(Master()->CurWeaponLv, 1);
}

// One behaviour of the ad network, and whether the player is to be rewarded for it. Paid serves as
// the expected value throughout the test.
struct AdCase {
  const char* Name;
  eng::AdNetworkMode Ads;
  bool Paid;
};

TEST_F(WeaponWndTest, UnlockAndTrialPayOnlyForAWatchedAd) {
  const AdCase cases[] = {{"watched", eng::AdNetworkMode::Watch, true},
                          {"closed early", eng::AdNetworkMode::CloseEarly, false}};
  for (const AdCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case needs a new profile, as the paid one leaves weapon 201 owned and a trial set.
    FreshStart();
    UseNetwork(c.Ads);
    AdReady();
    Events.clear();
    Log.Clear();
    // A saved run has to exist first. Only then does an empty cache show that the paid trial
    // cleared it, and a filled one that the unpaid trial left it alone.
    Pve().RecordMaster(100, 101, 1, 2, 101);
    UIWeaponWnd* w = Open();
    ASSERT_TRUE(w);
    Tap(w->ItemOf(201)->UnlockBtn.Get());
    StepSeconds(2.0f);
    EXPECT_EQ(Data().CheckIsOwnWeapon(201), c.Paid);
    // A weapon unlocked by an ad is owned but not taken into use, unlike one bought with coins,
    // which shows UsingFlag at once.
    EXPECT_EQ(Look(w->ItemOf(201)), c.Paid ? "Bg2 UseBtn" : "Bg3 UnlockBtn");
    EXPECT_EQ(Log.Contains(UIWeaponWnd::C_UnlockOkLog), c.Paid);
    EXPECT_EQ(w->CurWid(), 101);  // the detail stays

    Tap(w->ItemOf(501)->TryBtn.Get());
    StepSeconds(2.0f);
    // Paid: lent to the chapters, and the chapter select opens.
    EXPECT_EQ(ToPveParam::Shared().TryWeaponId, c.Paid ? 501 : 0);
    EXPECT_EQ(_ui->CurUIStateId, c.Paid ? 5 : 3);
    EXPECT_EQ(Log.Contains(UIWeaponWnd::C_TryOkLog), c.Paid);
    EXPECT_EQ(Pve().GetCacheStorage() == nullptr, c.Paid);  // a trial starts fresh
    EXPECT_EQ(CountEvents("TryWeapon"), c.Paid ? 1 : 0);
    if (c.Paid) {
      // The chapter select it opens has a way back out.
      auto* sel = _ui->GetWnd<UISelPveWnd>("UISelPveWnd");
      ASSERT_TRUE(sel);
      ASSERT_TRUE(On(sel->CloseBtn));
      Tap(sel->CloseBtn.Get());
      // Back in state 3, so the paid and the unpaid case go on from the same place.
      EXPECT_EQ(_ui->CurUIStateId, 3);
    }
    // The next opening selects the weapon tried from its item.
    _ui->ShowState(6);
    _ui->ShowState(3);
    EXPECT_EQ(w->CurWid(), c.Paid ? 501 : 101);
    // Picking a using weapon ends the trial.
    Tap(w->CloseBtn.Get());
    EXPECT_EQ(_ui->CurUIStateId, 0);
    _ui->ShowState(3);
    // The tried weapon is selected for one opening only. This second one falls back to 101
    // although TryWeaponId still holds 501.
    EXPECT_EQ(w->CurWid(), 101);
    if (c.Paid) {
      EXPECT_EQ(ToPveParam::Shared().TryWeaponId, 501);
      Data().SetUsingWeaponId(101);
      EXPECT_EQ(ToPveParam::Shared().TryWeaponId, 0);
    }
  }
}

}  // namespace

namespace {

struct ScreenBox {
  float X0, Y0, X1, Y1;
  // The comparisons are strict, so boxes that only share an edge do not overlap: with X ranges
  // 0..1 and 1..2 the test 1 < 1 fails.
  bool Overlaps(const ScreenBox& o) const { return X0 < o.X1 && o.X0 < X1 && Y0 < o.Y1 && o.Y0 < Y1; }
};
ScreenBox BoxOf(eng::Component* c) {
  // Corners 0 and 2 are taken as the low and high ends of one diagonal, which describes the box
  // only while the rectangle is not rotated.
  eng::Vec3 w[4];
  c->GetComponent<eng::RectTransform>()->GetWorldCorners(w);
  return {w[0].x, w[0].y, w[2].x, w[2].y};
}

TEST_F(WeaponWndTest, TheDetailsButtonsKeepClearOfTheWeaponGrid) {
  UIWeaponWnd* w = Open();
  ASSERT_TRUE(w);
  const ScreenBox list = BoxOf(w->WeaponListView.Get());
  // The casts give the braced list a single element type. Rectangles are compared whether or not
  // the button is showing for the current selection.
  for (eng::Component* b : {static_cast<eng::Component*>(w->UpLvBtn.Get()), static_cast<eng::Component*>(w->BuyBtn.Get()),
                            static_cast<eng::Component*>(w->TryBtn.Get())}) {
    EXPECT_FALSE(BoxOf(b).Overlaps(list)) << b->GetGameObject()->Name();
  }
}

// Where a model's mesh boxes fall in its picture, in viewport units (0..1).
ScreenBox ModelInView(UIRTImage* rt) {
  // Starts inside out, so the first corner replaces all four bounds. A model without meshes keeps
  // this box; it passes the four edge checks but fails the size check, because its width is about
  // -2e9.
  ScreenBox b{1e9f, 1e9f, -1e9f, -1e9f};
  for (auto* r : rt->ModelGo()->GetComponentsInChildren<eng::MeshRenderer>(true))
    for (int c = 0; c < 8; ++c) {
      // The three bits of c choose the signs of x, y and z, so 0 to 7 visit all eight corners of a
      // unit cube; c = 5 gives (0.5, -0.5, 0.5). The final 1 makes the matrix apply its
      // translation too.
      eng::Vec4 corner((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f, 1);
      eng::Vec3 v = rt->StageCamera()->WorldToViewportPoint(eng::Vec3(r->MeshMatrix() * corner));
      b = {std::min(b.X0, v.x), std::min(b.Y0, v.y), std::max(b.X1, v.x), std::max(b.Y1, v.y)};
    }
  return b;
}

TEST_F(WeaponWndTest, EveryWeaponModelFillsItsPictureWithoutBeingCut) {
  UIWeaponWnd* w = Open();
  ASSERT_TRUE(w);
  for (int id : {101, 201, 301, 401, 501, 601}) {
    SCOPED_TRACE(id);
    UIWeaponItem* item = w->ItemOf(id);
    ASSERT_TRUE(item && item->IconRT && item->IconRT->ModelGo());
    Tap(item->MainBtn.Get());  // the details show it large too
    for (UIRTImage* rt : {item->IconRT.Get(), w->ShowRT.Get()}) {
      // Half a turn later as well: a long model turning stays inside.
      for (int step = 0; step < 2; ++step) {
        const ScreenBox b = ModelInView(rt);
        EXPECT_GE(b.X0, 0.f);
        EXPECT_GE(b.Y0, 0.f);
        EXPECT_LE(b.X1, 1.f);
        EXPECT_LE(b.Y1, 1.f);
        // Only the longer side must exceed 0.6 of the picture, so a long thin model passes.
        EXPECT_GT(std::max(b.X1 - b.X0, b.Y1 - b.Y0), 0.6f);
        StepSeconds(1);
      }
    }
  }
}

}  // namespace
