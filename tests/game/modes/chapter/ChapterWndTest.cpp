/*
 * Runs the chapter mode's windows against a simulated world and checks their texts, timers,
 * choices, coin payments and layout. The fixture instantiates a window, injects taps or calls its
 * methods, then steps frames so that timers, videos and animations move on without real waiting.
 * Results are read back from the window's public parts and from the shared log, event list and
 * coin count. That state outlives a single window, so tests which loop over cases destroy the
 * window after each pass and clear or compare against what came before. The later tests load the
 * real configuration tables and measure the authored boxes and icons against them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/BuffTextUtil.h"
#include "game/actors/ModeController.h"
#include "game/config/ActorCfgCategory.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveBuffFactorCfgCategory.h"
#include "game/config/PveCfgCategory.h"
#include "game/foundation/TextFormat.h"
#include "game/modes/chapter/PveOverParam.h"
#include "game/modes/chapter/RecommendedWeapon.h"
#include "game/modes/chapter/UIBossBar.h"
#include "game/modes/chapter/UIPveDeadWnd.h"
#include "game/modes/chapter/UIPveMainWnd.h"
#include "game/modes/chapter/UIPveOverWnd.h"
#include "game/modes/chapter/UIPvePauseWnd.h"
#include "game/persistence/DataMgr.h"
#include "game/platform/AdMgr.h"
#include "game/platform/PlatformTestEnv.h"
#include "game/platform/SdkMgr.h"
#include "game/ui/AudioService.h"
#include "game/ui/HudService.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"

namespace {

using namespace game;

// A chapter controller with nothing but a player.
class TestMode : public ModeController {
 public:
  // Tests assign this after AddComponent returns, so nothing run during that call can rely on a
  // player being there.
  ActorRoot* Player = nullptr;
  // Publishing here means that adding the component is enough; no test registers the mode by hand.
  void Awake() override { Publish(ModeKind::Chapter); }
  ActorRoot* Master() const override { return Player; }
  bool IsLevelRunning() const override { return true; }
};

// Builds a table row in memory, so the expected texts don't change when the real tables do. Fields
// not set here keep their defaults.
BuffCfgEntry Row(int id, BuffType type, int v, const std::string& desc) {
  BuffCfgEntry e;
  e.Id = id;
  e.BType = type;
  e.BIntValue = v;
  e.Desc = desc;
  return e;
}

class ChapterWndTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
  }
  void TearDown() override {
    PlatformTest::TearDown();
  }
  // Returns null when the window is missing, so callers assert on the result. The check inside is
  // EXPECT because a gtest ASSERT can't be used in a function that returns a value.
  template <class T>
  T* Open(const std::string& name) {
    eng::GameObject* go = eng::Resources::Instantiate("PveUI/" + name);
    EXPECT_TRUE(go) << name;
    if (!go) return nullptr;
    return go->GetComponent<T>();
  }
  // The result window shown again with a run's result handed over, as the
  // scene hands it when the run is decided.
  UIPveOverWnd* OpenOver(const PveOverParam& result) {
    auto* over = Open<UIPveOverWnd>("UIPveOverWnd");
    if (!over) return nullptr;
    // The window comes up active from Open, before it has a result. It is switched off, given the
    // result and switched on again, so that what it does on being shown sees the result. Clearing
    // the events in between leaves only those of the second showing to be counted.
    over->GetGameObject()->SetActive(false);
    over->SetResult(result);
    Events.clear();
    over->GetGameObject()->SetActive(true);
    return over;
  }
  // Taps the middle of the button on the screen instead of calling its handler, so a button hidden
  // by a parent fails here. A failed ASSERT leaves only this helper; the calling test goes on.
  // Tests read the effect right after the call, without stepping a frame.
  static void Tap(UIButton* b) {
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->GetGameObject()->ActiveInHierarchy()) << b->GetGameObject()->Name();
    eng::Vec2 at = uitest::ScreenCenter(b->GetComponent<eng::RectTransform>());
    eng::EventSystem::InjectTap(0, at, at);
  }
  // The marker keeps an unbound text apart from one that is bound but empty.
  static std::string TextOf(const eng::Ref<eng::Text>& t) { return t ? t->GetText() : "<none>"; }
  // An unbound object counts as off, the same as a hidden one. The test of the authored parts
  // checks separately that the references are bound.
  static bool On(const eng::Ref<eng::GameObject>& go) { return go && go->ActiveInHierarchy(); }
  // Adding half a frame before the cast rounds to the nearest whole frame, so a float quotient
  // just under a whole number doesn't lose one.
  void StepSeconds(float s) { dbtest::StepFrames(static_cast<int>(s / dbtest::C_FrameTime + 0.5f)); }
  // Waits for the ad network to have a video, then makes the player watch it.
  void AdReady() {
    // Only the wait happens here; a video plays later, when a test taps an ad button. Fetching
    // both managers first has them in place before frames are stepped.
    SdkMgr::Instance();
    AdMgr::Instance();
    ASSERT_TRUE(dbtest::StepUntil([] { return TopOnSdk::Instance()->HaveVideo(); }, 200));
  }
  // Counts exact name matches since Events was last cleared. Tests clear the list after AdReady,
  // so that events from loading the video don't get into the count.
  int CountEvents(const std::string& name) const {
    int n = 0;
    for (auto& e : Events) n += e.Name == name;
    return n;
  }
  // Being a member, the screen size is set before SetUp and lasts until after TearDown. Tap
  // positions and the 1080 limit in the coin test depend on it.
  uitest::ScreenScope _screen{1080, 1920};
};

TEST_F(ChapterWndTest, HudCountersAndTipsComeAndGoOnTheirOwnClocks) {
  auto* hud = Open<UIPveMainWnd>("UIPveMainWnd");
  ASSERT_TRUE(hud);
  // Checked before any call to the window, since the later checks that a panel comes up mean
  // something only if it began hidden.
  for (auto* go : {&hud->InfoPanelGo, &hud->BeginTipPanelGo, &hud->SelBuffPanelGo, &hud->SelBuffMultPanelGo,
                   &hud->BuffTipPanelGo, &hud->OverTipPanelGo, &hud->GuidPanelGo, &hud->KillBossTipGo,
                   &hud->_guideClickSelWeaponBtn})
    EXPECT_FALSE(On(*go));
  hud->UpdateLevelInfo(2, 5);
  hud->UpdateRemainInfo(7, 12);
  EXPECT_EQ(TextOf(hud->LevelInfoText), "第<Color=White>2/5</Color>波");
  EXPECT_EQ(TextOf(hud->RemainInfoText), "剩<Color=White>7/12</Color>");
  EXPECT_TRUE(On(hud->InfoPanelGo));  // the remaining count brings the panel up

  eng::Time::SetTimeScale(0);  // tips count real time
  hud->ShowBeginTipPanel("a", "b");
  hud->ShowOverTipPanel("通过！");
  hud->ShowKillBossTipPanel();
  // The begin tip must end between 1.4 and 1.6 s and the over tip between 1.6 and 1.8 s, which
  // shows that each runs on a timer of its own.
  StepSeconds(1.4f);
  EXPECT_TRUE(On(hud->BeginTipPanelGo));
  StepSeconds(0.2f);
  EXPECT_FALSE(On(hud->BeginTipPanelGo));
  EXPECT_TRUE(On(hud->OverTipPanelGo));
  StepSeconds(0.2f);
  EXPECT_FALSE(On(hud->OverTipPanelGo));
  // A tip shown again before its timer ends stays its full time.
  hud->ShowBuffTipPanel("x");
  StepSeconds(1.0f);
  // The second showing comes 1.0 s after the first. At the next check the first is 1.5 s old and
  // the second 0.5 s; at the one after, the second is 1.35 s old and gone. A timer left over from
  // the first would already have hidden the panel at the earlier check.
  hud->ShowBuffTipPanel("y");
  StepSeconds(0.5f);
  EXPECT_TRUE(On(hud->BuffTipPanelGo));
  EXPECT_EQ(TextOf(hud->BuffTipText), "y");
  StepSeconds(0.85f);
  EXPECT_FALSE(On(hud->BuffTipPanelGo));
  // This tip came up together with the begin tip, and the steps since then add up to 4.15 s, so it
  // outlasts all the others.
  EXPECT_TRUE(On(hud->KillBossTipGo));
  StepSeconds(2.5f);  // 5.55 s after it came
  EXPECT_FALSE(On(hud->KillBossTipGo));
  // The scale is set through a static call, not on the fixture. Nothing after it was set to 0 is
  // an ASSERT, so this line is reached even when a check fails.
  eng::Time::SetTimeScale(1);
}

// The kill-the-boss tip comes up as the boss bar does: both must read, so
// the tip sits below the bar, not over it.
TEST_F(ChapterWndTest, TheKillBossTipShowsBelowTheBossBar) {
  auto* hud = Open<UIPveMainWnd>("UIPveMainWnd");
  ASSERT_TRUE(hud);
  hud->ShowKillBossTipPanel();
  auto* root = hud->GetComponent<eng::RectTransform>();
  auto* boss = eng::GameObject::Create("Boss")->AddComponent<ActorRoot>();
  boss->MaxHp = boss->CurHp = 100;
  const float clearance = 290;  // the HUD's top row of controls
  UIBossBar* bar = UIBossBar::Create(boss, "鸭头目", root, clearance);
  ASSERT_TRUE(bar);
  bar->Engage();
  dbtest::StepFrames(2);
  ASSERT_TRUE(On(hud->KillBossTipGo));
  ASSERT_TRUE(bar->Showing());
  // World y grows upward, so "below" means that the tip's top edge has a smaller y than the bar's
  // bottom edge. Edges that just touch fail too.
  eng::Vec3 tip[4], shown[4];
  hud->KillBossTipGo->GetComponent<eng::RectTransform>()->GetWorldCorners(tip);
  bar->GetComponent<eng::RectTransform>()->GetWorldCorners(shown);
  // Corners run bottom-left, top-left, top-right, bottom-right.
  EXPECT_LT(tip[1].y, shown[0].y) << "tip top " << tip[1].y << ", bar bottom " << shown[0].y;
}

// The hand hint tells how the weapon in hand strikes, also after a change.
TEST_F(ChapterWndTest, TheMoveHintNamesHowTheHeldWeaponStrikes) {
  CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  auto* mode = eng::GameObject::Create("Mode")->AddComponent<TestMode>();
  mode->Player = eng::GameObject::Create("Player")->AddComponent<ActorRoot>();
  auto* hud = Open<UIPveMainWnd>("UIPveMainWnd");
  ASSERT_TRUE(hud && hud->GuidText);
  // The first line is the same throughout; the second changes with the weapon: a punch for 101, a
  // swing for 201, 301, 601 and 701, a throw for 401 and 501.
  const std::pair<int, const char*> cases[] = {
      {101, "按住屏幕拖动来移动\n松开手指就会出拳"},     {201, "按住屏幕拖动来移动\n松开手指就会挥动扫帚"},
      {301, "按住屏幕拖动来移动\n松开手指就会挥动铁铲"}, {401, "按住屏幕拖动来移动\n松开手指就会扔出砖头"},
      {501, "按住屏幕拖动来移动\n松开手指就会扔出西瓜"}, {601, "按住屏幕拖动来移动\n松开手指就会挥动竹竿"},
      {701, "按住屏幕拖动来移动\n松开手指就会挥动平底锅"},
  };
  for (auto [weapon, hint] : cases) {
    // The same window stays open while the weapon changes, so the hint must be worked out on each
    // showing and not once when the window opens.
    mode->Player->CurWeaponId = weapon;
    hud->ShowGuidPanel(true);
    EXPECT_TRUE(On(hud->GuidPanelGo));
    EXPECT_EQ(TextOf(hud->GuidText), hint) << weapon;
    // Hidden again so that the next pass proves the panel was brought up by its own call.
    hud->ShowGuidPanel(false);
  }
}

// One path through the offer: a row is picked, then the doubling is accepted or declined, and the
// player's choice is reported once.
struct OfferCase {
  const char* Name;
  eng::AdNetworkMode Ads;
  bool TapDouble;
  // Index into the offered rows, and also the first number the choice callback must report.
  int Row;
  // The multiplier reported in the end: 2 only if the video was watched through, 1 if it was
  // declined or closed early.
  int Mult;
  const char* OfferText;
  const char* Tip;
};

// Rows: a heal of 2500 for a player of 150 hit points, a move speed of 1550
// and an attack of 10.
TEST_F(ChapterWndTest, ABuffIsTakenOnceOrDoubledByAPaidVideoWithItsTexts) {
  // The values are picked so that rounding shows. A quarter of 150 hit points is 37.5, shown as
  // 38, and doubling gives 76, twice the shown amount and not 75. The speed of 1550 reads as 15,
  // but doubled it is 3100 and reads as 31, not 30. So a heal is rounded before it is doubled and
  // a speed after.
  const std::vector<BuffCfgEntry> rows = {Row(41, BuffType::HealHp, 2500, "回复生命"),
                                          Row(21, BuffType::AddMoveSpeed, 1550, "移速"),
                                          Row(11, BuffType::AddAtk, 10, "攻击力")};
  const OfferCase cases[] = {
      {"heal doubled", eng::AdNetworkMode::Watch, true, 0, 2, "+38 \n回复生命", "回复生命+76"},
      {"speed doubled", eng::AdNetworkMode::Watch, true, 1, 2, "+15\n移速", "移速+31"},
      {"speed once", eng::AdNetworkMode::Watch, false, 1, 1, "+15\n移速", "移速+15"},
      {"video closed early", eng::AdNetworkMode::CloseEarly, true, 2, 1, "+10\n攻击力", "攻击力+10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The cases share one test, so the world and the ad network are reset by hand here. The
    // network's behaviour is chosen before AdReady waits for a video from it.
    dbtest::ResetWorld();
    eng::AdNetwork::Reset();
    UseNetwork(c.Ads);
    auto* mode = eng::GameObject::Create("Mode")->AddComponent<TestMode>();
    mode->Player = eng::GameObject::Create("Player")->AddComponent<ActorRoot>();
    // Set before the offer opens, because the heal text is worked out from the player's maximum.
    mode->Player->MaxHp = 150;
    AdReady();
    Events.clear();
    auto* hud = Open<UIPveMainWnd>("UIPveMainWnd");
    ASSERT_TRUE(hud);
    std::vector<std::pair<int, int>> chosen;
    // The callback holds the list by reference. The HUD is destroyed at the end of the pass,
    // before the list goes out of scope.
    hud->ShowSelBuffPanel(rows, [&](int k, int m) { chosen.emplace_back(k, m); });
    dbtest::StepFrames(1);
    EXPECT_TRUE(On(hud->SelBuffPanelGo));
    EXPECT_EQ(TextOf(hud->B1DescText), "+38 \n回复生命");
    EXPECT_EQ(TextOf(hud->B2DescText), "+15\n移速");
    EXPECT_EQ(hud->B1IconImage->SpritePath, "BuffIcons/HealHp");
    UIButton* rowBtn[] = {hud->B1SelBtn.Get(), hud->B2SelBtn.Get(), hud->B3SelBtn.Get()};
    Tap(rowBtn[c.Row]);
    EXPECT_FALSE(On(hud->SelBuffPanelGo));
    EXPECT_TRUE(On(hud->SelBuffMultPanelGo));
    // Switched off and on meanwhile, the HUD keeps the open choice.
    hud->GetGameObject()->SetActive(false);
    hud->GetGameObject()->SetActive(true);
    EXPECT_TRUE(On(hud->SelBuffMultPanelGo));
    EXPECT_EQ(TextOf(hud->MultBuffText), c.OfferText);
    Tap(c.TapDouble ? hud->MultAdBtn.Get() : hud->NoMultBtn.Get());
    StepSeconds(2.0f);  // the video plays out (one second here)
    EXPECT_FALSE(On(hud->SelBuffMultPanelGo));
    // Comparing the whole list, not its last entry, also catches a choice that was reported twice.
    EXPECT_EQ(chosen, (std::vector<std::pair<int, int>>{{c.Row, c.Mult}}));
    EXPECT_EQ(Log.Contains(UIPveMainWnd::C_MultBuffOkLog), c.Mult == 2);
    EXPECT_EQ(CountEvents("MultBuff"), c.Mult == 2 ? 1 : 0);
    EXPECT_EQ(TextOf(hud->BuffTipText), c.Tip);
    // Otherwise "speed once", which expects no success line, would find the one left by "speed
    // doubled".
    Log.Clear();
    eng::World::Destroy(hud->GetGameObject());
    dbtest::StepFrames(1);
  }
}

TEST_F(ChapterWndTest, ThePointerAtTheWeaponButtonRepeatsEveryEightOrThirteenSecondsUntilTheWaveEnds) {
  // No level row: the player counts as not holding the recommended weapon.
  eng::GameObject::Create("Mode")->AddComponent<TestMode>()->Player =
      eng::GameObject::Create("Player")->AddComponent<ActorRoot>();
  for (bool switched : {false, true}) {
    SCOPED_TRACE(switched);
    // This flag picks the period: 8 s while the player has never switched weapons, 13 s
    // afterwards. It is written before the HUD opens.
    eng::Prefs::SetInt(RecommendedWeapon::C_HasSwitchedWeaponKey, switched ? 1 : 0);
    auto* hud = Open<UIPveMainWnd>("UIPveMainWnd");
    const float period = switched ? 13 : 8;
    hud->OnShowUseRecommendWeaponGuide();
    EXPECT_TRUE(On(hud->_guideClickSelWeaponBtn));
    StepSeconds(3.1f);
    EXPECT_FALSE(On(hud->_guideClickSelWeaponBtn));
    // Lands 0.1 s short of the period: 3.1 + 4.8 = 7.9 s for 8, and 3.1 + 9.8 = 12.9 s for 13. The
    // next step of 0.2 s crosses it, so the return is pinned to a narrow window.
    StepSeconds(period - 3.2f);
    EXPECT_FALSE(On(hud->_guideClickSelWeaponBtn));
    StepSeconds(0.2f);
    EXPECT_TRUE(On(hud->_guideClickSelWeaponBtn));
    // The pointer has only just come back, so it is the wave's end that hides it here and not its
    // own timeout of about three seconds.
    hud->OnLevelEnd(1);
    EXPECT_FALSE(hud->IsPointerLoopRunning());
    EXPECT_FALSE(On(hud->_guideClickSelWeaponBtn));
    // Long enough for a loop that was still running to show itself. With a period of 8 the wave
    // ends at 8.1 s, the next showing would start at 16 s, and this check falls at 17.1 s, within
    // it.
    StepSeconds(period + 1);
    EXPECT_FALSE(On(hud->_guideClickSelWeaponBtn));
    hud->OnShowUseRecommendWeaponGuide();  // a later recommendation starts anew
    EXPECT_TRUE(hud->IsPointerLoopRunning());
    EXPECT_TRUE(On(hud->_guideClickSelWeaponBtn));
    eng::World::Destroy(hud->GetGameObject());
    dbtest::StepFrames(1);
  }
}

TEST_F(ChapterWndTest, TheReviveOfferCountsDownFiveHeartbeatsAndDecidesOnce) {
  AudioService* audio = AudioService::Instance();
  auto* dead = Open<UIPveDeadWnd>("UIPveDeadWnd");
  ASSERT_TRUE(dead);
  std::vector<std::string> shown;
  // Five heartbeats of 40 frames, with 4 frames to spare. The text is read before each step, so
  // the opening "5" is caught, and only changes are recorded.
  for (int i = 0; i < 5 * 40 + 4; ++i) {
    std::string t = TextOf(dead->CountDownText);
    if (shown.empty() || shown.back() != t) shown.push_back(t);
    dbtest::StepFrames(1);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
  // Nobody tapped, so the countdown must have stopped by itself.
  EXPECT_FALSE(dead->IsCountingDown());
  EXPECT_TRUE(audio->IsClipCached(UIPveDeadWnd::C_HeartSound));

  // Shown again: the revive button runs a video; a paid one revives.
  AdReady();
  Events.clear();
  // Switching the object off and on stands for a new showing, which must start the countdown
  // afresh after the earlier one ran out.
  dead->GetGameObject()->SetActive(false);
  dead->GetGameObject()->SetActive(true);
  EXPECT_TRUE(dead->IsCountingDown());
  Tap(dead->ReviveBtn.Get());
  EXPECT_FALSE(dead->IsCountingDown());
  // Comes while the video is still pending and the button is still on screen, so only the window's
  // own record of the decision can make it ignore the tap.
  Tap(dead->CancelBtn.Get());  // decided already: ignored
  StepSeconds(2);
  EXPECT_TRUE(Log.Contains(UIPveDeadWnd::C_ReviveLog));
  EXPECT_EQ(CountEvents("Relive"), 1);
}

// A run's result and what the window itself must add to the player's coins.
struct OverCase {
  const char* Name;
  bool Finished;
  // The wave reached counts from one: 3 of 5 reads as wave 3 with 5 - 3 = 2 still to go. The
  // reward shown is Reward + Ext, 37 for the lost run and 75 for the won one.
  int OverLevel, Total, Reward, Ext;
  bool Double;
  int Paid;  // by the window: the mode paid the base when it decided the result
};

TEST_F(ChapterWndTest, TheResultShowsHowTheRunEndedAndItsVideoPaysTheDifferenceOnce) {
  const OverCase cases[] = {
      {"lost at wave 3 of 5", false, 3, 5, 30, 7, false, 0},
      {"won, doubled", true, 5, 5, 60, 15, true, 75},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    AdReady();
    Events.clear();
    PveOverParam p;
    p.IsFinished = c.Finished;
    p.OverLevelIdx = c.OverLevel;
    p.TotalLevelCnt = c.Total;
    p.RewardCoinCnt = c.Reward;
    p.ExtGotCoinCnt = c.Ext;
    p.PveId = 101;
    DataMgr* data = DataMgr::Instance();
    // The coin count carries over from one pass to the next, so payments are checked as a
    // difference from here.
    const int before = data->OwnCoinCnt();
    auto* over = OpenOver(p);
    ASSERT_TRUE(over);
    EXPECT_EQ(CountEvents("GameOver"), 1);
    EXPECT_EQ(On(over->OkTitleGo), c.Finished);
    EXPECT_EQ(On(over->FailTitleGo), !c.Finished);
    // The share button stays hidden however the run ended. The empty reference lets a missing
    // button count as hidden instead of being dereferenced.
    EXPECT_FALSE(On(over->ShareBtn.Get() ? eng::Ref<eng::GameObject>(over->ShareBtn->GetGameObject())
                                         : eng::Ref<eng::GameObject>()));
    if (c.Finished) {
      EXPECT_EQ(over->OkPveIconImage->SpritePath, "PveIcons/101");
    } else {
      EXPECT_EQ(TextOf(over->FailT2), "打到第<Color=#fea005><size=160>3</size></Color>波");
      EXPECT_EQ(TextOf(over->FailT1), "还差2波可过关");
    }
    const int base = c.Reward + c.Ext;
    EXPECT_EQ(TextOf(over->RewardText), "奖励金币<Color=#fea005><size=160>" + std::to_string(base) + "</size></Color>");
    if (c.Double) {
      Tap(over->MultRewardBtn.Get());
      StepSeconds(5);  // the video, then the coins' flight
      EXPECT_FALSE(over->MultRewardBtn->GetGameObject()->ActiveSelf());
      // The window now shows the full doubled sum, 150 for the won run, while it pays only the
      // other 75 itself.
      EXPECT_EQ(over->RewardCoinCnt(), 2 * base);
      EXPECT_EQ(TextOf(over->RewardText),
                "奖励金币<Color=#fea005><size=160>" + std::to_string(2 * base) + "</size></Color>");
      EXPECT_EQ(CountEvents("MultCoin"), 1);
    }
    EXPECT_EQ(data->OwnCoinCnt() - before, c.Paid);  // paid when the video was watched
    // Two taps in a row, so that leaving twice can't pay again either.
    Tap(over->BackHomeBtn.Get());
    Tap(over->BackHomeBtn.Get());
    EXPECT_EQ(data->OwnCoinCnt() - before, c.Paid);  // leaving pays nothing
    eng::World::Destroy(over->GetGameObject());
    dbtest::StepFrames(1);
  }
}

// Each buff text the tables can make, at every strength a chapter level
// scales it to, stays inside its box on the offer, the double choice and the
// tip, in one piece per line and no smaller than the windows' small print.
TEST_F(ChapterWndTest, EveryBuffTextOfTheTablesFitsItsBoxAtEveryStrength) {
  constexpr int C_SmallestReadable = 40;
  CfgMgr* mgr = CfgMgr::GetInstance();
  mgr->LoadAllCfgSync(nullptr);
  // The distinct factors for each buff type over all rows. The set drops repeats, so the same text
  // isn't laid out again for levels of equal strength.
  std::map<BuffType, std::set<int>> factors;
  for (const auto& f : mgr->GetCategory<PveBuffFactorCfgCategory>()->GetAll()) {
    factors[BuffType::AddAtk].insert(f.AddAtk);
    factors[BuffType::AddMoveSpeed].insert(f.AddMoveSpeed);
    factors[BuffType::AddMaxHp].insert(f.AddMaxHp);
    factors[BuffType::HealHp].insert(f.HealHp);
    factors[BuffType::AddAttackSpeed].insert(f.AddAttackSpeed);
    factors[BuffType::GotCoin].insert(f.GotCoin);
    factors[BuffType::SuckBlood].insert(f.SuckBloodV1);
    factors[BuffType::Crit].insert(f.CritV1);
  }
  // A heal reads in hit points: from the weakest character to five digits.
  int weakest = 1 << 30;
  for (const auto& a : mgr->GetCategory<ActorCfgCategory>()->GetAll()) weakest = std::min(weakest, a.MaxHp);
  auto* mode = eng::GameObject::Create("Mode")->AddComponent<TestMode>();
  mode->Player = eng::GameObject::Create("Player")->AddComponent<ActorRoot>();
  auto* hud = Open<UIPveMainWnd>("UIPveMainWnd");
  ASSERT_TRUE(hud);
  // The expected number of lines is the line breaks plus one: "+38 \n回复生命" must take two. A third
  // would mean the description wrapped, and fewer visible lines than laid out would mean some were
  // cut off.
  auto fits = [&](const eng::Ref<eng::Text>& box, const std::string& what) {
    ASSERT_TRUE(box);
    const eng::TextLayoutResult& l = box->Layout();
    // Lines are the text's own: the value, then the description unbroken.
    const int lines = 1 + static_cast<int>(std::count(what.begin(), what.end(), '\n'));
    EXPECT_TRUE(l.Fits && l.LineCount == lines && l.VisibleLineCount == lines)
        << box->GetGameObject()->Name() << ": \"" << what << "\" at " << l.UsedFontSize << " in " << l.LineCount
        << " lines, " << l.Size.x << "x" << l.Size.y;
    // A text can pass the line checks by being shrunk, so the size actually used has a floor as
    // well.
    EXPECT_GE(l.UsedFontSize, C_SmallestReadable) << box->GetGameObject()->Name() << ": \"" << what << "\"";
  };
  // The boxes keep clear of the row's icon and pick mark.
  const std::vector<BuffCfgEntry>& rows = mgr->GetCategory<BuffCfgCategory>()->GetAll();
  ASSERT_FALSE(rows.empty());
  // The same row three times puts the same text into each of the three boxes.
  hud->ShowSelBuffPanel({rows[0], rows[0], rows[0]}, [](int, int) {});
  dbtest::StepFrames(1);
  // Corner 0 is the bottom left and corner 2 the top right, which give the rectangle's origin and
  // size.
  auto box = [](eng::Component* c) {
    eng::Vec3 w[4];
    c->GetComponent<eng::RectTransform>()->GetWorldCorners(w);
    return eng::UiRect{w[0].x, w[0].y, w[2].x - w[0].x, w[2].y - w[0].y};
  };
  // Two rectangles are clear of each other if a gap separates them along x or y. Touching edges
  // count as apart: one ending at x = 100 and one starting there pass.
  auto apart = [](const eng::UiRect& a, const eng::UiRect& b) {
    return a.Max().x <= b.X || b.Max().x <= a.X || a.Max().y <= b.Y || b.Max().y <= a.Y;
  };
  for (const auto& [desc, icon] : {std::pair{&hud->B1DescText, &hud->B1IconImage}, {&hud->B2DescText, &hud->B2IconImage},
                                   {&hud->B3DescText, &hud->B3IconImage}}) {
    // The pick mark sits beside the text under the same parent and shares the first two letters of
    // its name, so the name is built from those.
    eng::Transform* pick = (*desc)->GetTransform()->Parent()->Find((*desc)->GetGameObject()->Name().substr(0, 2) + "Pick");
    ASSERT_TRUE(pick);
    EXPECT_TRUE(apart(box(desc->Get()), box(icon->Get()))) << (*desc)->GetGameObject()->Name();
    EXPECT_TRUE(apart(box(desc->Get()), box(pick->GetGameObject()->GetComponent<eng::RectTransform>())))
        << (*desc)->GetGameObject()->Name();
  }
  // Takes the first row and declines the doubling, so that no choice is left open when the loop
  // below starts.
  hud->B1SelBtn->OnClickEvent.Invoke();
  hud->NoMultBtn->OnClickEvent.Invoke();

  int checked = 0;
  for (const BuffCfgEntry& row : rows) {
    // Without this a type that has no factors would get an empty set from the lookup below, and
    // its row would be passed over unnoticed.
    ASSERT_TRUE(factors.count(row.BType)) << row.Id;
    for (int f : factors[row.BType])
      for (int hp : {weakest, 99999}) {
        // Only a heal's text depends on the player's hit points, so the other types are laid out
        // once and not twice.
        if (hp != weakest && row.BType != BuffType::HealHp) continue;
        mode->Player->MaxHp = hp;
        BuffCfgEntry e = row;
        e.BIntValue = row.BIntValue * f;
        hud->ShowSelBuffPanel({e, e, e}, [](int, int) {});
        dbtest::StepFrames(1);
        for (const auto* t : {&hud->B1DescText, &hud->B2DescText, &hud->B3DescText}) fits(*t, (*t)->GetText());
        hud->B1SelBtn->OnClickEvent.Invoke();
        dbtest::StepFrames(1);
        fits(hud->MultBuffText, hud->MultBuffText->GetText());
        for (int m : {1, 2}) {
          // The heal amount is passed in undoubled, with the multiplier beside it, which matches a
          // tip of 76 for a heal shown as 38.
          hud->ShowBuffTipPanel(BuffTextUtil::ConfirmText(e, m, BuffTextUtil::HealAmount(e.BIntValue, hp)));
          dbtest::StepFrames(1);
          fits(hud->BuffTipText, hud->BuffTipText->GetText());
        }
        // Closes the double choice so that the next pass opens its offer from a clean window.
        hud->NoMultBtn->OnClickEvent.Invoke();
        ++checked;
        // Stops at the first combination that fails, as the rest would mostly repeat the same
        // message.
        if (HasFailure()) return;
      }
  }
  // Guards against passing because the loops hardly ran, for example with tables that came out
  // nearly empty.
  EXPECT_GT(checked, 24);
}

// The coin stands just before the reward, the pair centred on the window,
// from two digits to six.
TEST_F(ChapterWndTest, TheResultCoinStaysBesideTheRewardWhateverItsWidth) {
  auto corners = [](eng::RectTransform* r) {
    eng::Vec3 w[4];
    r->GetWorldCorners(w);
    return std::pair{w[0].x, w[2].x};
  };
  for (int reward : {45, 500, 123456}) {
    SCOPED_TRACE(reward);
    PveOverParam p;
    p.IsFinished = true;
    p.RewardCoinCnt = reward;
    p.PveId = 101;
    auto* over = OpenOver(p);
    ASSERT_TRUE(over && over->_rewardCoinIcon && over->RewardText);
    dbtest::StepFrames(1);
    auto [coinL, coinR] = corners(over->_rewardCoinIcon.Get());
    auto [boxL, boxR] = corners(over->RewardText->GetComponent<eng::RectTransform>());
    // PreferredWidth is in the box's own units while the corners are in world units, so it is
    // scaled by the ratio of the two box widths. A box 600 units wide that spans 300 in the world
    // halves it.
    const float w = over->RewardText->PreferredWidth() * (boxR - boxL) / over->RewardText->GetComponent<eng::RectTransform>()->Size().x;
    // The text is centred in its box, so its edges lie half its width either side of the box's
    // middle. A box from 100 to 700 with a text 400 wide gives 200 and 600.
    const float textL = (boxL + boxR - w) / 2, textR = (boxL + boxR + w) / 2;
    EXPECT_GT(textL, coinR);
    EXPECT_LT(textL - coinR, 40);
    auto [panelL, panelR] = corners(over->_rewardCoinIcon->ParentRect());
    // The middle of coin and text together, not of the text alone, must fall on the panel's
    // middle, within one unit.
    EXPECT_NEAR((coinL + textR) / 2, (panelL + panelR) / 2, 1);
    EXPECT_GE(coinL, 0);
    EXPECT_LE(textR, 1080);
    eng::World::Destroy(over->GetGameObject());
    dbtest::StepFrames(1);
  }
}

TEST_F(ChapterWndTest, EveryAuthoredWindowHasItsPartsAndTheUiRootItsStates) {
  eng::GameObject* root = eng::Resources::Instantiate("PveUI/PveUIRoot");
  ASSERT_TRUE(root);
  auto* ui = root->GetComponent<UIService>();
  ASSERT_TRUE(ui);
  for (int st : {0, 1, 2, 4}) EXPECT_TRUE(ui->GetState(st)) << st;
  auto* hud = ui->GetWnd<UIPveMainWnd>("UIPveMainWnd");
  auto* dead = ui->GetWnd<UIPveDeadWnd>("UIPveDeadWnd");
  auto* over = ui->GetWnd<UIPveOverWnd>("UIPveOverWnd");
  auto* pause = ui->GetWnd<UIPvePauseWnd>("UIPvePauseWnd");
  ASSERT_TRUE(hud && dead && over && pause);
  // Each entry is true if the reference on the window is bound, which the other tests rely on when
  // they reach straight into these parts.
  for (bool ok : {bool(hud->InfoPanelGo), bool(hud->LevelInfoText), bool(hud->RemainInfoText),
                  bool(hud->BeginTipPanelGo), bool(hud->BeginTipText), bool(hud->BeginTipText2),
                  bool(hud->SelBuffPanelGo), bool(hud->B1IconImage), bool(hud->B2DescText), bool(hud->B3SelBtn),
                  bool(hud->SelBuffMultPanelGo), bool(hud->MultBuffIcon), bool(hud->MultBuffText),
                  bool(hud->NoMultBtn), bool(hud->MultAdBtn), bool(hud->BuffTipPanelGo), bool(hud->BuffTipText),
                  bool(hud->OverTipPanelGo), bool(hud->OverTipText), bool(hud->GuidPanelGo), bool(hud->KillBossTipGo),
                  bool(hud->PauseBtn), bool(hud->SelWeaponBtn), bool(hud->_guideClickSelWeaponBtn),
                  bool(dead->ReviveBtn), bool(dead->CancelBtn), bool(dead->CountDownText), bool(over->BackHomeBtn),
                  bool(over->MultRewardBtn), bool(over->ShareBtn), bool(over->FailTitleGo), bool(over->FailT1),
                  bool(over->FailT2), bool(over->OkTitleGo), bool(over->OkPveIconImage), bool(over->RewardText),
                  bool(pause->OverBtn), bool(pause->CancelBtn)})
    EXPECT_TRUE(ok);
  // Buttons keep the object names the autoplayer looks for.
  EXPECT_EQ(pause->OverBtn->GetGameObject()->Name(), "OverBtn");
  EXPECT_EQ(dead->ReviveBtn->GetGameObject()->Name(), "ReviveBtn");
  EXPECT_EQ(hud->B2SelBtn->GetGameObject()->Name(), "B2SelBtn");
  EXPECT_FALSE(Log.ContainsError(""));
}

// What the HUD draws over actors (names, bars, edge markers, numbers) hides
// under every window but the plain fight face, and under its buff choice.
TEST_F(ChapterWndTest, TheActorHudHidesUnderWindowsAndTheBuffChoice) {
  auto* hudSvc = eng::Resources::Instantiate("Hud/Hud")->GetComponent<HudService>();
  auto* ui = eng::Resources::Instantiate("PveUI/PveUIRoot")->GetComponent<UIService>();
  ASSERT_TRUE(hudSvc && ui);
  // Steps a frame first, so that the actor HUD can follow the change just made to the windows. The
  // names and the numbers hang under separate roots, which must agree.
  auto shown = [&] {
    dbtest::StepFrames(1);
    const bool names = hudSvc->HudRootRTf->GetGameObject()->ActiveInHierarchy();
    EXPECT_EQ(names, hudSvc->NumberRootRTf->GetGameObject()->ActiveInHierarchy());
    return names;
  };
  ui->ShowState(0);
  EXPECT_TRUE(shown());
  // Goes back to state 0 after each one, so that both the hiding and the return are seen for each
  // window.
  for (int st : {1, 2, 4}) {
    SCOPED_TRACE(st);
    ui->ShowState(st);
    EXPECT_FALSE(shown());
    ui->ShowState(0);
    EXPECT_TRUE(shown());
  }
  auto* face = ui->GetWnd<UIPveMainWnd>("UIPveMainWnd");
  const BuffCfgEntry e = Row(1, BuffType::AddAtk, 5, "攻击");
  face->ShowSelBuffPanel({e, e, e}, [](int, int) {});
  EXPECT_FALSE(shown());
  Tap(face->B1SelBtn.Get());  // the double choice still waits
  EXPECT_FALSE(shown());
  Tap(face->NoMultBtn.Get());
  EXPECT_TRUE(shown());
  // A stage moment plays with the windows switched off.
  ui->GetGameObject()->SetActive(false);
  EXPECT_FALSE(shown());
}

// The chapter select and the result window draw the icons with their panels
// and buttons: from the one atlas texture, so they add no batches.
TEST_F(ChapterWndTest, EveryChapterOfTheTablesHasItsIconInTheAtlas) {
  CfgMgr* mgr = CfgMgr::GetInstance();
  mgr->LoadAllCfgSync(nullptr);
  const auto& chapters = mgr->GetCategory<PveCfgCategory>()->GetAll();
  ASSERT_FALSE(chapters.empty());
  auto panel = eng::Sprite::Load("Sprites/Panel");
  // The texture must exist, or two missing ones would compare as equal further down.
  ASSERT_TRUE(panel && panel->Tex);
  for (const auto& c : chapters) {
    // Builds the path from the result window's own format, so the test follows if the icons move.
    auto icon = eng::Sprite::Load(TextFormat(UIPveOverWnd::C_PveIconFmt, c.Id));
    ASSERT_TRUE(icon) << c.Id;
    EXPECT_EQ(icon->Tex, panel->Tex) << c.Id;
  }
}

}  // namespace
