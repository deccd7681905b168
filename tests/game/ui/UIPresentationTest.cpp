/*
 * Drives the HUD, tip, loading, flying-coin, preview-stage and safe-area code in a headless world
 * and checks what a player would see. Tests build small canvases or take the game's own
 * singletons, trigger an effect, advance time with StepFrames, then read transforms, texts and
 * pool counts. A frame counts as 0.025 s here, so the frame numbers are chosen to fall just before
 * or just after a deadline. Several tests set the time scale to zero to show that an effect runs
 * on real time. Static state such as the build switch and the safe-area simulation outlives a
 * test, so the tests that change it put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/foundation/BuildSwitches.h"
#include "engine/ui/Font.h"
#include "engine/resources/Resources.h"
#include "game/ui/HudService.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIFlyElementController.h"
#include "game/ui/UIFlyElementSys.h"
#include "game/ui/UIRTImage.h"
#include "game/ui/UISafeArea.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

// Fixes the screen at 1080 x 1920 for the whole test. The member is built with the fixture, before
// SetUp runs, so canvases made later already see this size.
class UIPresentationTest : public dbtest::EngineTest {
 protected:
  uitest::ScreenScope _screen{1080, 1920};
  // Counts the tips on show by walking the siblings of the tip template. The template is inactive
  // and so adds nothing. A destroyed tip can still be listed under its parent until the
  // destruction is carried out, hence the second condition.
  int LiveTips(game::UICommon* c) {
    int n = 0;
    for (Transform* t : c->TipAllRTf->GetTransform()->Parent()->Children())
      n += (t->GetGameObject()->ActiveSelf() && !t->GetGameObject()->IsPendingDestroy()) ? 1 : 0;
    return n;
  }
};

TEST_F(UIPresentationTest, TipsVanishAfterOneRealSecondEvenWhilePaused) {
  game::UICommon* c = game::UICommon::Instance();
  ASSERT_TRUE(c);
  EXPECT_EQ(game::UICommon::Instance(), c);
  EXPECT_FALSE(c->TipAllRTf->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(c->IsLoadingShown());
  Time::SetTimeScale(0);
  c->ShowTip("金币不足!");
  dbtest::StepFrames(12);  // 0.3 s
  c->ShowTip("已满级!");
  EXPECT_EQ(LiveTips(c), 2);
  // 12 + 30 = 42 frames, or 1.05 s for the first tip, but only 30 frames, or 0.75 s, for the
  // second. One tip must therefore be gone and the other still up, which shows that each tip keeps
  // its own clock.
  dbtest::StepFrames(30);  // 1.05 s after the first
  EXPECT_EQ(LiveTips(c), 1);
  dbtest::StepFrames(12);  // 1.05 s after the second
  EXPECT_EQ(LiveTips(c), 0);
}

TEST_F(UIPresentationTest, TipPopsInWithItsTextAndLoadingShowsProgress) {
  game::UICommon* c = game::UICommon::Instance();
  c->ShowTip("已满级!");
  GameObject* tip = nullptr;
  // The new tip is the active child, since the template beside it stays inactive.
  for (Transform* t : c->TipAllRTf->GetTransform()->Parent()->Children())
    if (t->GetGameObject()->ActiveSelf()) tip = t->GetGameObject();
  ASSERT_TRUE(tip);
  // No frame has run since ShowTip, so the pop-in is still at its starting scale of zero. After 21
  // frames (0.525 s) it must have settled at full size.
  EXPECT_EQ(tip->GetTransform()->LocalScale(), Vec3(0));
  EXPECT_EQ(tip->GetComponentInChildren<Text>(true)->GetText(), "已满级!");
  EXPECT_EQ(c->TipText->GetText(), "");  // the template keeps its own text
  dbtest::StepFrames(21);
  EXPECT_NEAR(tip->GetTransform()->LocalScale().x, 1, 1e-4f);

  c->ShowLoading(0.3f, "正在加载!");
  EXPECT_TRUE(c->IsLoadingShown());
  EXPECT_FLOAT_EQ(c->LoadingSlider->Value(), 0.3f);
  // A second call while loading is already shown has to move the same slider on, from 0.3 to 0.5.
  c->ShowLoading(0.5f, "正在加载!");
  EXPECT_FLOAT_EQ(c->LoadingSlider->Value(), 0.5f);
  EXPECT_EQ(c->LoadingText->GetText(), "正在加载!");
  c->CloseLoading();
  EXPECT_FALSE(c->IsLoadingShown());
}

TEST_F(UIPresentationTest, RecordingBadgeFollowsTheBuildSwitch) {
  for (bool on : {false, true}) {
    // The switch is set before Instance() is called, and ResetWorld at the end of each pass drops
    // the old UI, so each pass checks a UICommon built under its own setting.
    game::BuildSwitches::SetDyRecordScreenVersionForTest(on);
    game::UICommon* c = game::UICommon::Instance();
    dbtest::StepFrames(1);
    EXPECT_EQ(c->_dyRecordScreenVersionSignGo->ActiveSelf(), on);
    dbtest::ResetWorld();
  }
  game::BuildSwitches::SetDyRecordScreenVersionForTest(false);
}

// Adds a main camera and a hand-built HudService, so the number tests need no HUD prefab. World
// points are projected through this camera, which sits ten units back from the origin and faces
// it.
class HudTest : public UIPresentationTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, as everything below creates objects in the world it
    // prepares.
    UIPresentationTest::SetUp();
    auto* camGo = GameObject::Create("Main");
    camGo->SetTag("MainCamera");
    camGo->GetTransform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();
    auto* canvas = uitest::MakeCanvas();
    auto* root = uitest::MakeRect(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Hud = root->GetGameObject()->AddComponent<game::HudService>();
    auto* numbers = uitest::MakeRect(root->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Hud->NumberRootRTf = Ref<RectTransform>(numbers);
    // Builds one number template: an inactive 200 x 80 rect with its Text on a stretched child,
    // which is why the tests look the text up with GetComponentInChildren.
    auto tpl = [&](const char* name) {
      auto* t = uitest::MakeRect(root->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
      t->GetGameObject()->SetName(name);
      auto* txt = uitest::MakeRect(t->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
      txt->GetGameObject()->AddComponent<Text>();
      t->GetGameObject()->SetActive(false);
      return Ref<GameObject>(t->GetGameObject());
    };
    Hud->NPCDamageDigitTemplate = tpl("npc");
    Hud->NPCDamageCritDigitTemplate = tpl("npcCrit");
    Hud->PlayerDamageDigitTemplate = tpl("player");
    Hud->PlayerDamageCritDigitTemplate = tpl("playerCrit");
    Hud->SuckBloodDigitTemplate = tpl("suck");
  }
  game::HudService* Hud = nullptr;
};

TEST_F(HudTest, NumbersAreReusedFromTheirOwnPoolAfterTheyExpire) {
  using K = game::HudService::DigitKind;
  EXPECT_EQ(game::HudService::Instance(), Hud);
  Time::SetTimeScale(0);  // expiry counts real time
  for (int i = 0; i < 10; ++i) Hud->ShowNPCDamageFloatDigit({0, 0, 0}, 10 + i, false, 1);
  EXPECT_EQ(Hud->CreatedCount(K::NpcDamage), 10);
  EXPECT_EQ(Hud->LiveCount(K::NpcDamage), 10);
  // 39 frames are 0.975 s and two more make 1.025 s, so the pair of checks brackets a lifetime of
  // about one second.
  dbtest::StepFrames(39);
  EXPECT_EQ(Hud->LiveCount(K::NpcDamage), 10);
  dbtest::StepFrames(2);
  EXPECT_EQ(Hud->PoolCount(K::NpcDamage), 10);
  EXPECT_EQ(Hud->LiveCount(K::NpcDamage), 0);
  for (int i = 0; i < 10; ++i) Hud->ShowNPCDamageFloatDigit({0, 0, 0}, 10 + i, false, 1);
  // The created count stays at 10 and the pool drains to 0: the second burst took the ten expired
  // numbers and built none.
  EXPECT_EQ(Hud->CreatedCount(K::NpcDamage), 10);
  EXPECT_EQ(Hud->PoolCount(K::NpcDamage), 0);

  // A crit uses a separate pool, so it creates its own first object although ordinary numbers
  // exist.
  Hud->ShowNPCDamageFloatDigit({1, 0, 0}, 250, true, 1);
  EXPECT_EQ(Hud->CreatedCount(K::NpcDamageCrit), 1);
  dbtest::StepFrames(41);
  EXPECT_EQ(Hud->PoolCount(K::NpcDamageCrit), 1);
  EXPECT_EQ(Hud->PoolCount(K::NpcDamage), 10);
  EXPECT_EQ(game::HudService::DamageText(250, true), ">-250");
  EXPECT_EQ(game::HudService::DamageText(7, false), "-7");
  EXPECT_EQ(game::HudService::SuckBloodText(15), "<+15");
}

// ">" and "<" in the numbers are glyphs of their font: the templates' font
// draws them as pictures, never as the plain characters.
TEST_F(UIPresentationTest, TheNumbersFontDrawsTheCritAndLifeStealMarksAsPictures) {
  const std::pair<const char*, char32_t> marks[] = {{"Hud/NPCDamageCritDigit", U'>'},
                                                    {"Hud/PlayerDamageCritDigit", U'>'},
                                                    {"Hud/SuckBloodDigit", U'<'},
                                                    {"Hud/NPCDamageDigit", U'>'},
                                                    {"Hud/PlayerDamageDigit", U'>'}};
  for (auto [path, mark] : marks) {
    SCOPED_TRACE(path);
    eng::GameObject* go = eng::Resources::Instantiate(path);
    ASSERT_TRUE(go);
    auto* text = go->GetComponentInChildren<eng::Text>(true);
    ASSERT_TRUE(text);
    auto font = text->GetFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font, eng::Font::FromDescription("Hud/DigitFont"));
    const eng::Font::Glyph pic = font->GetGlyph(mark, 100);
    // Both glyphs are asked for at size 100, so their heights can be compared directly.
    const eng::Font::Glyph plain = eng::Font::Default()->GetGlyph(mark, 100);
    EXPECT_GT(pic.H, plain.H + 20);  // a mark as tall as a digit, not a small angle bracket
  }
}

TEST_F(HudTest, ANumberStaysOverItsWorldPointAsTheCameraMoves) {
  Hud->ShowSuckBloodFloatDigit({0, 0, 0}, 3, 1);
  Hud->ShowPlayerDamageFloatDigit({2, 1, 0}, 9, false, 1);
  GameObject* suck = nullptr;
  GameObject* hit = nullptr;
  // The two numbers share one parent and are told apart by their text alone, so the amounts 3 and
  // 9 must give different strings.
  for (Transform* t : Hud->NumberRootRTf->GetTransform()->Children()) {
    auto* txt = t->GetGameObject()->GetComponentInChildren<Text>(true);
    if (txt->GetText() == "<+3") suck = t->GetGameObject();
    if (txt->GetText() == "-9") hit = t->GetGameObject();
  }
  ASSERT_TRUE(suck && hit);
  // The origin is straight ahead: the middle of the number root.
  EXPECT_NEAR(suck->GetTransform()->LocalPosition().x, 0, 0.01f);
  EXPECT_NEAR(suck->GetTransform()->LocalPosition().y, 0, 0.01f);
  Vec3 s = Camera::Main()->WorldToScreenPoint({2, 1, 0});
  Vec3 p = hit->GetTransform()->LocalPosition();
  // Screen points count from the corner while local positions count from the centre of the root,
  // so half of 1080 and half of 1920 are taken off.
  EXPECT_NEAR(p.x, s.x - 540, 0.5f);
  EXPECT_NEAR(p.y, s.y - 960, 0.5f);
  EXPECT_GT(p.x, 50);

  // The camera follows the player away: the number stays over its world
  // point while it rises, it does not stay put on the screen.
  const Vec3 placed = p;
  // The point's sideways offset from the camera drops from 2 to 0.5 at the same depth, so the
  // number should end at a quarter of its former distance from the centre.
  Camera::Main()->GetTransform()->SetPosition({1.5f, -0.5f, -10});
  dbtest::StepFrames(1);
  s = Camera::Main()->WorldToScreenPoint({2, 1, 0});
  p = hit->GetTransform()->LocalPosition();
  EXPECT_NEAR(p.x, s.x - 540, 0.5f);
  EXPECT_NEAR(p.y, s.y - 960, 0.5f);
  EXPECT_LT(p.x, placed.x - 50) << "the camera moved right: the point is seen further left";
  EXPECT_NEAR(suck->GetTransform()->LocalPosition().x, Camera::Main()->WorldToScreenPoint({0, 0, 0}).x - 540, 0.5f);
}

TEST_F(UIPresentationTest, FlyCoinsClampTheirCountAndReportTheirLength) {
  auto* canvas = uitest::MakeCanvas();
  auto* layer = uitest::MakeRect(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* coin = uitest::MakeRect(layer->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
  coin->GetGameObject()->AddComponent<Image>();
  auto* target = uitest::MakeRect(canvas, {1, 1}, {1, 1}, {-100, -100}, {80, 80});
  auto* ctl = layer->GetGameObject()->AddComponent<game::UIFlyElementController>();
  ctl->_coinTemplateGo = Ref<GameObject>(coin->GetGameObject());
  ctl->_endPosTrans = Ref<RectTransform>(target);
  ctl->_canvas = Ref<Canvas>(canvas->GetComponent<Canvas>());
  auto* sys = game::UIFlyElementSys::Instance();
  Vec3 begin(540, 400, 0);
  EXPECT_NEAR(sys->PlayFlyCoinEffect(begin), 0.8f, 1e-5f);
  EXPECT_EQ(ctl->CreatedCoinCount(), 10);
  // Asking for 5 coins still creates 10 and takes 0.8 s, so the count is raised to a minimum of
  // 10.
  EXPECT_NEAR(sys->PlayFlyCoinEffect(begin, ctl->EndPos(), 5), 0.8f, 1e-5f);
  EXPECT_EQ(ctl->CreatedCoinCount(), 20);  // overlapping effects take separate coins
  Time::SetTimeScale(0);
  dbtest::StepFrames(40);  // 1 s of real time: all landed and back in the pool
  EXPECT_EQ(static_cast<int>(ctl->_coinGos.size()), 20);
  // The request for 50 is cut to 30. The length fits 0.01 s between coins plus 0.71 s for a
  // flight: 29 gaps give 0.29 + 0.71 = 1.0 s, and 9 gaps give the 0.8 s seen above.
  EXPECT_NEAR(sys->PlayFlyCoinEffect(begin, ctl->EndPos(), 50), 0.29f + 0.71f, 1e-5f);
  EXPECT_EQ(ctl->CreatedCoinCount(), 30);  // 20 reused, 10 more
  // 44 frames are 1.1 s, just past the 1.0 s the effect reported.
  dbtest::StepFrames(44);
  EXPECT_EQ(static_cast<int>(ctl->_coinGos.size()), 30);
  for (auto& g : ctl->_coinGos) EXPECT_FALSE(g->ActiveSelf());
  // After a scene change the next request finds the new controller.
  dbtest::ResetWorld();
  // sys is the pointer taken before the reset, so it must not hand back the controller that went
  // with the old world.
  EXPECT_EQ(sys->Controller(), nullptr);
}

TEST_F(UIPresentationTest, PreviewStagesAreNumberedAndReused) {
  auto* canvas = uitest::MakeCanvas();
  // Each preview gets a RawImage before its UIRTImage, because the rendered stage is shown through
  // that RawImage's texture.
  auto make = [&] {
    auto* rt = uitest::MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {256, 200});
    rt->GetGameObject()->AddComponent<RawImage>();
    return rt->GetGameObject()->AddComponent<game::UIRTImage>();
  };
  game::UIRTImage* a = make();
  game::UIRTImage* b = make();
  a->SetModelAddr("NoSuchModel/Anywhere");
  b->SetModelAddr("NoSuchModel/Anywhere");
  ASSERT_GE(a->StageIndex(), 0);
  EXPECT_NE(a->StageIndex(), b->StageIndex());
  // A missing model leaves an empty stage that still renders (transparent).
  EXPECT_EQ(a->ModelGo(), nullptr);
  ASSERT_TRUE(a->StageCamera());
  // The stage camera draws layer 10 alone, which keeps the rest of the scene out of the preview.
  EXPECT_EQ(a->StageCamera()->CullingMask, 1 << 10);
  EXPECT_EQ(a->Target()->Width(), 256);
  EXPECT_EQ(a->GetComponent<RawImage>()->GetTexture(), a->Target()->ColorTexture());
  EXPECT_EQ(a->StageRoot()->Name(), "RTGo" + std::to_string(a->StageIndex()));
  a->OnHide();
  EXPECT_FALSE(a->StageRoot()->ActiveSelf());
  a->OnAppear();
  EXPECT_TRUE(a->StageRoot()->ActiveSelf());
  // The index is read before the object is destroyed, since a must not be used afterwards.
  int freed = a->StageIndex();
  World::Destroy(a->GetGameObject());
  dbtest::StepFrames(1);
  // The freed stage is free again, once; the one b still uses is not free.
  const auto& free = game::UIRTImage::S_RTObjIdxList;
  EXPECT_EQ(free.back(), freed);
  // A duplicate entry in the free list would let two previews be given the same stage, so the
  // index must appear exactly once.
  EXPECT_EQ(std::count(free.begin(), free.end(), freed), 1);
  EXPECT_EQ(std::find(free.begin(), free.end(), b->StageIndex()), free.end());
}

TEST_F(UIPresentationTest, SafeAreaFitsThePanelAndKeepsAnchorsWhenReadingsDisagree) {
  auto* canvas = uitest::MakeCanvas();
  game::UISafeArea::Simulation notch;
  notch.Display = {1080, 1920};
  notch.SafeArea = {0, 60, 1080, 1760};  // 100 px notch on top, 60 at the bottom
  // The simulation is set before the component is added, because the anchors are checked straight
  // after AddComponent with no frame in between.
  game::UISafeArea::SetSimulation(notch);
  auto* rt = uitest::MakeRect(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  rt->GetGameObject()->AddComponent<game::UISafeArea>();
  EXPECT_NEAR(rt->AnchorMin().y, 60.f / 1920, 1e-6f);
  // The safe area starts at 60 and is 1760 high, so its top edge is at 1820, which is 100 px below
  // 1920.
  EXPECT_NEAR(rt->AnchorMax().y, 1820.f / 1920, 1e-6f);
  notch.Android = true;
  notch.Display = {1920, 1080};  // landscape display, portrait safe area
  game::UISafeArea::SetSimulation(notch);
  auto* kept = uitest::MakeRect(canvas, {0.1f, 0.1f}, {0.9f, 0.9f}, {0, 0}, {0, 0});
  kept->GetGameObject()->AddComponent<game::UISafeArea>();
  // The safe area's height of 1760 does not fit a display 1080 high, so the readings contradict
  // each other and the anchors the panel came with must survive.
  EXPECT_EQ(kept->AnchorMin(), Vec2(0.1f, 0.1f));
  // The simulation is static, so it is cleared here to keep later tests from laying out against
  // this notch.
  game::UISafeArea::SetSimulation(std::nullopt);
}

}  // namespace
