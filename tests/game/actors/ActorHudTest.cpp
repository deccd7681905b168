#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorHud.h"
#include "game/actors/HitPresentation.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/HpBarAgent.h"
#include "game/actors/TemplateLink.h"
#include "game/ui/HudService.h"
#include "support/TestEnv.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using game::ActorType;

// The shipped HUD over a camera looking down at the arena, and actors made
// of an ActorRoot and an ActorHud.
class ActorHudTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    auto* cam = eng::GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 10, -10});
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    cam->AddComponent<eng::Camera>();
    Hud = eng::Resources::Instantiate("Hud/Hud")->GetComponent<game::HudService>();
    Hits.Subscribe(nullptr);  // the numbers, as a mode controller shows them
    dbtest::StepFrames(1);
  }
  game::HitPresentation Hits;
  game::ActorHud* Actor(ActorType type, Vec3 at = {0, 0, 0}) {
    auto* go = eng::GameObject::Create("Actor");
    go->GetTransform()->SetPosition(at);
    auto* root = go->AddComponent<game::ActorRoot>();
    root->AType = type;
    return go->AddComponent<game::ActorHud>();
  }
  // Gives the actor a skin: a body box of the given height and width on the
  // ground, and a weapon hook holding a pole much taller than the body.
  static void Skin(game::ActorHud* hud, float height, float width) {
    auto* skin = eng::GameObject::Create("Skin");
    skin->GetTransform()->SetParent(hud->GetTransform(), false);
    auto* link = skin->AddComponent<game::TemplateLink>();
    auto* body = eng::GameObject::Create("Body");
    body->GetTransform()->SetParent(skin->GetTransform(), false);
    body->GetTransform()->SetLocalPosition({0, height * 0.5f, 0});
    body->AddComponent<eng::MeshRenderer>()->Size = {width, height, width};
    auto* hook = eng::GameObject::Create("Hook");
    hook->GetTransform()->SetParent(skin->GetTransform(), false);
    auto* pole = eng::GameObject::Create("Pole");
    pole->GetTransform()->SetParent(hook->GetTransform(), false);
    pole->AddComponent<eng::MeshRenderer>()->Size = {0.1f, height * 4, 0.1f};
    game::ActorRoot* o = hud->Owner.Get();
    o->SkinLink = eng::Ref<game::TemplateLink>(link);
    o->CurWeaponHookTf = eng::Ref<eng::Transform>(hook->GetTransform());
  }
  static bool Shown(const eng::Ref<eng::RectTransform>& rt) { return rt && rt->GetGameObject()->ActiveInHierarchy(); }
  static Vec2 Local(const eng::Ref<eng::RectTransform>& rt) {
    Vec3 p = rt->GetTransform()->LocalPosition();
    return {p.x, p.y};
  }
  Vec2 Expected(Vec3 world) {
    Vec2 p(0);
    EXPECT_TRUE(Hud->WorldToHudLocal(world, Hud->HudRootRTf.Get(), p));
    return p;
  }
  game::HudService* Hud = nullptr;
};

TEST_F(ActorHudTest, ComponentRegistersOnItsActor) {
  game::ActorHud* hud = Actor(ActorType::NPC);
  ASSERT_TRUE(hud->Owner);
  EXPECT_EQ(hud->Owner->HudCtr.Get(), hud);
  // Listed before the actor record: paired once the frame starts it.
  auto* go = eng::GameObject::Create("HudFirst");
  auto* early = go->AddComponent<game::ActorHud>();
  auto* root = go->AddComponent<game::ActorRoot>();
  dbtest::StepFrames(1);
  EXPECT_EQ(early->Owner.Get(), root);
  EXPECT_EQ(root->HudCtr.Get(), early);
}

struct BarCase {
  ActorType Type;
  bool Enemy;  // uses the enemy template
  bool Hides;  // hides 2 s after the last change
};

TEST_F(ActorHudTest, ADucksBarHidesTwoSecondsAfterItsLastChangeOthersStay) {
  const BarCase cases[] = {{ActorType::NPC, true, true}, {ActorType::Boss, true, false},
                           {ActorType::Unit, true, false}, {ActorType::Master, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    game::ActorHud* hud = Actor(c.Type, {1, 0, 2});
    hud->SyncHpProgress(0.8f);
    ASSERT_TRUE(hud->_hpBarRTf);
    EXPECT_EQ(hud->_hpBarRTf->GetGameObject()->Name(), c.Enemy ? "NPCHpBar" : "HpBar");
    EXPECT_TRUE(Shown(hud->_hpBarRTf));
    dbtest::StepFrames(60);  // 1.5 s
    hud->SyncHpProgress(0.5f);
    dbtest::StepFrames(76);  // 1.9 s after the second change
    EXPECT_TRUE(Shown(hud->_hpBarRTf));
    EXPECT_LT(glm::length(Local(hud->_hpBarRTf) - Expected({1, 0.7f, 2})), 0.5f);
    dbtest::StepFrames(6);
    EXPECT_EQ(Shown(hud->_hpBarRTf), !c.Hides);
    hud->SyncHpProgress(0.4f);  // the next hit shows it again
    EXPECT_TRUE(Shown(hud->_hpBarRTf));
    hud->CloseAll();
  }
}

TEST_F(ActorHudTest, ANegativeRatioShowsAnEmptyBar) {
  game::ActorHud* hud = Actor(ActorType::NPC);
  hud->SyncHpProgress(-0.4f);
  ASSERT_TRUE(hud->_hpBarAgent);
  EXPECT_FLOAT_EQ(hud->_hpBarAgent->Progress, 0.f);
  EXPECT_FLOAT_EQ(hud->_hpBarAgent->MainProgressImage->FillAmount, 0.f);
}

TEST_F(ActorHudTest, TheCursorShowsOnlyOffScreenThirtyUnitsInsideTheEdge) {
  game::ActorHud* hud = Actor(ActorType::NPC, {0, 0, 1});
  hud->ShowPosCursor();
  ASSERT_TRUE(hud->_posCursorRTf);
  dbtest::StepFrames(2);
  EXPECT_FALSE(Shown(hud->_posCursorRTf));

  hud->Owner->GetTransform()->SetPosition({40, 0, 1});  // far past the right edge
  dbtest::StepFrames(2);
  ASSERT_TRUE(Shown(hud->_posCursorRTf));
  eng::Vec2 area = Hud->HudRootRTf->Size();
  Vec2 seen = Expected({40, 1.2f, 1});
  ASSERT_GT(seen.x, area.x * 0.5f);
  Vec2 at = Local(hud->_posCursorRTf);
  EXPECT_FLOAT_EQ(at.x, area.x * 0.5f - 30);
  if (std::abs(seen.y) <= area.y * 0.5f - 30) {
    EXPECT_FLOAT_EQ(at.y, seen.y);
  }

  // Its pointer turns toward the duck: to the right here.
  eng::Transform* pointer = hud->_posCursorRTf->GetTransform()->Find(game::ActorHud::C_CursorPointer);
  ASSERT_TRUE(pointer) << "the marker template has a pointer";
  EXPECT_NEAR(std::remainder(pointer->LocalEulerAngles().z - game::ActorHud::PointerAngle(seen), 360.f), 0, 0.01f);
  EXPECT_LT(std::abs(game::ActorHud::PointerAngle(seen) + 90), 45.f);
  // 0 points up; the turn follows the side the duck is on.
  const std::pair<Vec2, float> turns[] = {{{0, 5}, 0.f}, {{5, 0}, -90.f}, {{-5, 0}, 90.f}, {{5, 5}, -45.f}};
  for (auto [p, deg] : turns) EXPECT_NEAR(game::ActorHud::PointerAngle(p), deg, 1e-3f) << p.x << "," << p.y;

  struct {
    Vec2 P;
    bool Off;
    Vec2 At;
  } cases[] = {{{10, 10}, false, {}},         {{101, 0}, true, {70, 0}},   {{-101, 5}, true, {-70, 5}},
               {{0, 300}, true, {0, 170}},    {{0, -300}, true, {0, -170}}, {{500, -500}, true, {70, -170}}};
  for (const auto& c : cases) {
    Vec2 out(0);
    EXPECT_EQ(game::ActorHud::ClampToEdge(c.P, 70, 170, out), c.Off);
    if (c.Off) {
      EXPECT_EQ(out, c.At);
    }
  }
}

// What a player reads as the marker's direction: the drawn arrow's farthest
// opaque pixel from the marker's middle. Walks the arrow sprite's pixels as
// the image maps them (v = 0 on its top edge) through the arrow's world
// matrix; the turn alone can be right while the drawn shape says otherwise.
static float DrawnTipAngle(eng::RectTransform* marker) {
  eng::Transform* arrow = marker->GetTransform()->Find(std::string(game::ActorHud::C_CursorPointer) + "/Arrow");
  auto* image = arrow ? arrow->GetGameObject()->GetComponent<eng::Image>() : nullptr;
  auto sprite = image ? image->GetSprite() : nullptr;
  EXPECT_TRUE(sprite && sprite->Tex && !sprite->Tex->Pixels().empty()) << "the marker draws an arrow sprite";
  if (!sprite || !sprite->Tex || sprite->Tex->Pixels().empty()) return NAN;
  const auto& px = sprite->Tex->Pixels();
  const int tw = sprite->Tex->Width(), th = sprite->Tex->Height();
  const int x0 = static_cast<int>(std::lround(sprite->UvRect.x * tw)), y0 = static_cast<int>(std::lround(sprite->UvRect.y * th));
  const int w = sprite->PixelWidth, h = sprite->PixelHeight;
  const eng::UiRect r = arrow->GetGameObject()->GetComponent<eng::RectTransform>()->Rect();
  const Vec3 mid = marker->GetTransform()->Position();
  float best = -1;
  Vec2 tip(0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (px[(static_cast<size_t>(y0 + y) * tw + (x0 + x)) * 4 + 3] < 128) continue;
      const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
      Vec3 at = arrow->TransformPoint({r.X + u * r.Width, r.Y + (1 - v) * r.Height, 0}) - mid;
      if (float d = std::hypot(at.x, at.y); d > best) best = d, tip = {at.x, at.y};
    }
  return glm::degrees(std::atan2(tip.y, tip.x));
}

TEST_F(ActorHudTest, TheDrawnArrowPointsAtItsDuckOnEveryEdge) {
  // Sides, corners and between: a plain triangle turned by a third of a turn
  // looks like itself, so only some of these would show a wrong arrow.
  const Vec3 ducks[] = {{40, 0, 1},  {-40, 0, 1}, {0, 0, 40},  {30, 0, 30},
                        {-30, 0, 20}, {-40, 0, 8}, {40, 0, 14}, {-12, 0, -8}};
  for (Vec3 at : ducks) {
    game::ActorHud* hud = Actor(ActorType::NPC, at);
    hud->ShowPosCursor();
    dbtest::StepFrames(2);
    ASSERT_TRUE(Shown(hud->_posCursorRTf)) << at.x << "," << at.z;
    Vec2 seen = Expected({at.x, 1.2f, at.z});
    const float want = glm::degrees(std::atan2(seen.y, seen.x));
    EXPECT_NEAR(std::remainder(DrawnTipAngle(hud->_posCursorRTf.Get()) - want, 360.f), 0, 12.f) << at.x << "," << at.z;
    eng::World::Destroy(hud->GetGameObject());
    dbtest::StepFrames(1);
  }
}

// A duck knocked over the edge falls under the floor: its bar does not float
// on where it went, and a player brought back shows name and bar again.
TEST_F(ActorHudTest, AnActorGoneOverTheEdgeShowsNoBarsOrNameUntilBackOnTheFloor) {
  game::ActorHud* duck = Actor(ActorType::NPC, {0, 0, 1});
  game::ActorHud* player = Actor(ActorType::Master, {1, 0, 1});
  duck->SyncHpProgress(0.5f);
  player->ShowName("Tuvelo");
  player->ShowHp();
  dbtest::StepFrames(2);
  ASSERT_TRUE(Shown(duck->_hpBarRTf));
  ASSERT_TRUE(Shown(player->_nameBarRTf));
  for (game::ActorHud* h : {duck, player}) {
    Vec3 p = h->Owner->GetTransform()->Position();
    h->Owner->GetTransform()->SetPosition({p.x, -1.5f, p.z});
  }
  dbtest::StepFrames(2);
  EXPECT_FALSE(Shown(duck->_hpBarRTf));
  EXPECT_FALSE(Shown(player->_nameBarRTf));
  EXPECT_FALSE(Shown(player->_hpBarRTf));
  duck->SyncHpProgress(0.2f);  // a blow while falling shows nothing either
  EXPECT_FALSE(Shown(duck->_hpBarRTf));
  player->Owner->GetTransform()->SetPosition({1, 0, 1});
  dbtest::StepFrames(2);
  EXPECT_TRUE(Shown(player->_nameBarRTf));
  EXPECT_TRUE(Shown(player->_hpBarRTf));
}

// A duck whose marker point is past the edge while its body still shows
// there is seen for itself; once the whole body is out it gets a cursor.
TEST_F(ActorHudTest, APartlyVisibleDuckHasNoCursor) {
  game::ActorHud* hud = Actor(ActorType::NPC, {0, 0, 1});
  Skin(hud, 0.7f, 0.8f);
  hud->ShowPosCursor();
  ASSERT_TRUE(hud->_posCursorRTf);
  const eng::Vec2 half = Hud->HudRootRTf->Size() * 0.5f;
  float x = 0;
  while (Expected({x, 1.2f, 1}).x <= half.x - 30 + 2) x += 0.02f;
  ASSERT_LT(Expected({x - 0.4f, 0.35f, 1}).x, half.x - 10) << "the body shows inside the edge";
  hud->Owner->GetTransform()->SetPosition({x, 0, 1});
  dbtest::StepFrames(2);
  EXPECT_FALSE(Shown(hud->_posCursorRTf));

  while (Expected({x - 0.8f, 0.f, 1}).x <= half.x + 2) x += 0.02f;  // past the edge, body and all
  hud->Owner->GetTransform()->SetPosition({x, 0, 1});
  dbtest::StepFrames(2);
  ASSERT_TRUE(Shown(hud->_posCursorRTf));
  EXPECT_FLOAT_EQ(Local(hud->_posCursorRTf).x, half.x - 30);
}

// The bars hang just over the top of the actor's own model, whatever its
// size (a weapon held up does not count), and the numbers start over them.
TEST_F(ActorHudTest, BarsAndNumbersSitOverTheSkinsTop) {
  const float heights[] = {0.5f, 2.2f};
  for (float h : heights) {
    SCOPED_TRACE(h);
    game::ActorHud* hud = Actor(ActorType::Master, {1, 0, 2});
    Skin(hud, h, 1);
    hud->ShowHp();
    hud->ShowName("小鸭");
    const float bar = h + game::ActorHud::C_HeadGap;
    EXPECT_NEAR(hud->HpBarYOffset, bar, 1e-4f);
    EXPECT_NEAR(hud->NameBarYOffset, bar + 0.1f, 1e-4f);
    EXPECT_LT(glm::length(Local(hud->_hpBarRTf) - Expected({1, bar, 2})), 0.5f);
    EXPECT_LT(glm::length(Local(hud->_nameBarRTf) - Expected({1, bar + 0.1f, 2})), 0.5f);
    EXPECT_NEAR(hud->DigitPoint().y, bar + 0.1f, 1e-4f);  // over the name
    hud->ShowDialog("嘎");  // the bubble stacks over the name
    EXPECT_LT(glm::length(Local(hud->_dialogRTf) - Expected({1, bar + 0.1f, 2})), 0.5f);

    hud->Owner->TakeHit({{1, 0.3f, 2}, {0, 0, 1}, 0, 0, 7, false, "", ActorType::NPC});
    ASSERT_EQ(Hud->LiveCount(game::HudService::DigitKind::PlayerDamage), 1);
    eng::Transform* number = Hud->NumberRootRTf->GetTransform()->GetChild(Hud->NumberRootRTf->GetTransform()->ChildCount() - 1);
    Vec3 at = number->LocalPosition();
    EXPECT_LT(glm::length(Vec2(at.x, at.y) - Expected({1, bar + 0.1f, 2})), 0.5f);
    dbtest::StepFrames(50);  // the number has gone back to its pool
    hud->CloseAll();
  }
}

// Where a text's letters are drawn, in world units: x from .. to.
std::pair<float, float> DrawnX(eng::Text* t) {
  Vec3 w[4];
  t->GetRectTransform()->GetWorldCorners(w);
  const float mid = (w[0].x + w[2].x) * 0.5f, half = t->PreferredWidth() * 0.5f * (w[2].x - w[0].x) /
                                                      std::max(1.f, t->GetRectTransform()->Rect().Width);
  return {mid - half, mid + half};
}

// Blows the player takes show beside its body, smaller than the ones it
// deals, never piled up over its name; what it deals reads large and warm.
TEST_F(ActorHudTest, DamageTakenShowsBesideThePlayersNameAndDamageDealtLargerAndWarm) {
  game::ActorHud* hud = Actor(ActorType::Master, {0, 0, 2});
  Skin(hud, 0.7f, 0.8f);
  hud->ShowName("Tuvelo");
  dbtest::StepFrames(2);
  for (int i = 0; i < 4; ++i) hud->Owner->TakeHit({{0, 0.3f, 2}, {0, 0, 1}, 0, 0, 12, i == 3, "", ActorType::NPC});
  eng::Text* name = hud->_nameBarRTf->GetGameObject()->GetComponentInChildren<eng::Text>(true);
  ASSERT_TRUE(name);
  for (int frame = 0; frame < 36; frame += 6) {
    SCOPED_TRACE(frame);
    const auto [n0, n1] = DrawnX(name);
    for (eng::Transform* c : Hud->NumberRootRTf->GetTransform()->Children()) {
      if (!c->GetGameObject()->ActiveSelf()) continue;
      const auto [d0, d1] = DrawnX(c->GetGameObject()->GetComponentInChildren<eng::Text>(true));
      EXPECT_TRUE(d1 < n0 || d0 > n1) << "a number over the name: " << d0 << ".." << d1 << " vs " << n0 << ".." << n1;
    }
    dbtest::StepFrames(6);
  }
  auto style = [](const char* path) { return eng::Resources::Instantiate(path)->GetComponentInChildren<eng::Text>(true); };
  eng::Text* dealt = style("Hud/NPCDamageDigit");
  eng::Text* taken = style("Hud/PlayerDamageDigit");
  EXPECT_GT(dealt->FontSize, taken->FontSize);
  const eng::Color warm = dealt->GetColor();
  EXPECT_GT(warm.r, 0.9f);  // warm: red and green well over blue
  EXPECT_GT(warm.g, warm.b + 0.3f);
  EXPECT_GT(style("Hud/NPCDamageCritDigit")->FontSize, dealt->FontSize);
}

TEST_F(ActorHudTest, TheNameBarTrailsTheActorSmoothly) {
  game::ActorHud* hud = Actor(ActorType::Master);
  hud->ShowName("小鸭");
  ASSERT_TRUE(hud->_nameBarRTf);
  EXPECT_TRUE(Shown(hud->_nameBarRTf));
  EXPECT_EQ(hud->_nameBarRTf->GetGameObject()->GetComponentInChildren<eng::Text>(true)->Value, "小鸭");
  Vec2 start = Local(hud->_nameBarRTf);
  EXPECT_LT(glm::length(start - Expected({0, 0.8f, 0})), 0.01f);

  hud->Owner->GetTransform()->SetPosition({3, 0, 0});
  Vec2 target = Expected({3, 0.8f, 0});
  dbtest::StepFrames(1);  // one physics step: a fifth of the way
  Vec2 after = Local(hud->_nameBarRTf);
  float moved = glm::length(after - start) / glm::length(target - start);
  EXPECT_GT(moved, 0.15f);
  EXPECT_LT(moved, 0.45f);  // two steps may fall in one frame
  dbtest::StepFrames(40);
  EXPECT_LT(glm::length(Local(hud->_nameBarRTf) - target), 0.5f);

  hud->SetNameColor(eng::Color(1, 0, 0, 1));
  EXPECT_EQ(hud->_nameBarRTf->GetGameObject()->GetComponentInChildren<eng::Text>(true)->Tint, eng::Color(1, 0, 0, 1));
}

TEST_F(ActorHudTest, ASecondDialogReplacesTheTextAndTheFirstCloseStillEndsIt) {
  game::ActorHud* hud = Actor(ActorType::Master);
  hud->ShowDialog("松开摇杆就能攻击");
  ASSERT_TRUE(hud->_dialogRTf);
  eng::GameObject* bubble = hud->_dialogRTf->GetGameObject();
  dbtest::StepFrames(40);  // 1 s
  hud->ShowDialog("再来一次");
  EXPECT_EQ(hud->_dialogRTf->GetGameObject(), bubble);
  EXPECT_EQ(bubble->GetComponentInChildren<eng::Text>(true)->Value, "再来一次");
  dbtest::StepFrames(78);  // 2.95 s after the first
  EXPECT_TRUE(hud->_dialogRTf);
  dbtest::StepFrames(4);
  EXPECT_FALSE(hud->_dialogRTf);
  // A bubble opened after that is not closed by the second call's timer
  // before its own time.
  dbtest::StepFrames(20);
  hud->ShowDialog("新的");
  dbtest::StepFrames(60);  // the second call's close falls in here
  EXPECT_TRUE(hud->_dialogRTf);
  hud->CloseDialog();
  EXPECT_FALSE(hud->_dialogRTf);
}

TEST_F(ActorHudTest, CloseAllAndDestroyingTheComponentRemoveEveryElement) {
  game::ActorHud* hud = Actor(ActorType::NPC);
  hud->ShowName("a");
  hud->ShowHp();
  hud->ShowPosCursor();
  hud->ShowDialog("b");
  eng::Ref<eng::RectTransform> refs[] = {hud->_nameBarRTf, hud->_hpBarRTf, hud->_posCursorRTf, hud->_dialogRTf};
  for (auto& r : refs) ASSERT_TRUE(r);
  eng::World::Destroy(hud->GetGameObject());
  dbtest::StepFrames(1);
  for (auto& r : refs) EXPECT_FALSE(r);
  EXPECT_EQ(Hud->HudRootRTf->GetTransform()->ChildCount(), 0);
}

// The boss fights from the top of the arena: its bar stays whole on screen
// and below the fight window's top controls, while a duck's bar there is
// placed exactly (its cursor tells where it is).
TEST_F(ActorHudTest, TheBossBarStaysOnScreenBelowTheTopControls) {
  ASSERT_GT(Hud->TopClearance, 0) << "the shipped HUD keeps room for the window's top controls";
  const Vec2 half = Hud->HudRootRTf->Size() * 0.5f;
  float z = 2;
  while (Expected({0, 0.7f, z}).y <= half.y + 40) z += 0.25f;
  const Vec3 topLeft{-30, 0, z};
  game::ActorHud* boss = Actor(ActorType::Boss, topLeft);
  game::ActorHud* duck = Actor(ActorType::NPC, topLeft);
  boss->ShowHp();
  duck->ShowHp();
  dbtest::StepFrames(2);
  ASSERT_TRUE(Shown(boss->_hpBarRTf));
  eng::RectTransform* bar = boss->_hpBarRTf.Get();
  const Vec2 at = Local(boss->_hpBarRTf), size = bar->Size(), pivot = bar->Pivot();
  EXPECT_NEAR(at.y + size.y * (1 - pivot.y), half.y - Hud->TopClearance, 0.01f);
  EXPECT_NEAR(at.x - size.x * pivot.x, -half.x, 0.01f);
  EXPECT_LT(glm::length(Local(duck->_hpBarRTf) - Expected(topLeft + Vec3(0, 0.7f, 0))), 0.5f);

  // Back in the middle of the view the bar hangs over its head again.
  boss->Owner->GetTransform()->SetPosition({1, 0, 2});
  dbtest::StepFrames(2);
  EXPECT_LT(glm::length(Local(boss->_hpBarRTf) - Expected({1, 0.7f, 2})), 0.5f);
}

// A placement is worked out again only when its duck or the view moved; in
// between it is written again as it was. After each kind of change below, a
// duck placed all along lands where a duck new to that spot lands.
TEST_F(ActorHudTest, ElementsAreRePlacedWhenTheirDuckOrTheViewMoves) {
  eng::Camera* cam = eng::Camera::Main();
  ASSERT_TRUE(cam);
  struct Case {
    const char* Name;
    std::function<void(game::ActorHud*, game::ActorHud*)> Change;
  };
  const Case cases[] = {
      {"nothing", [](game::ActorHud*, game::ActorHud*) {}},
      {"camera moved", [cam](game::ActorHud*, game::ActorHud*) { cam->GetTransform()->SetPosition({1.5f, 10, -9}); }},
      {"camera turned", [cam](game::ActorHud*, game::ActorHud*) { cam->GetTransform()->SetEulerAngles({50, 8, 0}); }},
      {"camera zoomed", [cam](game::ActorHud*, game::ActorHud*) { cam->FieldOfView = 45; }},
      {"screen resized", [](game::ActorHud*, game::ActorHud*) { eng::Window::SetScreenSize(720, 1440); }},
      {"ducks moved",
       [](game::ActorHud* away, game::ActorHud* near) {
         away->Owner->GetTransform()->SetPosition({-35, 0, 4});
         near->Owner->GetTransform()->SetPosition({-1, 0, 3});
       }},
  };
  const int w = eng::Window::ScreenWidth(), h = eng::Window::ScreenHeight();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    game::ActorHud* away = Actor(ActorType::NPC, {40, 0, 1});
    game::ActorHud* near = Actor(ActorType::NPC, {1, 0, 2});
    away->ShowPosCursor();
    near->SyncHpProgress(0.5f);
    dbtest::StepFrames(3);
    ASSERT_TRUE(Shown(away->_posCursorRTf));
    c.Change(away, near);
    dbtest::StepFrames(2);
    game::ActorHud* freshAway = Actor(ActorType::NPC, away->Owner->Position());
    game::ActorHud* freshNear = Actor(ActorType::NPC, near->Owner->Position());
    freshAway->ShowPosCursor();
    freshNear->SyncHpProgress(0.5f);
    dbtest::StepFrames(2);
    EXPECT_EQ(Shown(away->_posCursorRTf), Shown(freshAway->_posCursorRTf));
    EXPECT_LT(glm::length(Local(away->_posCursorRTf) - Local(freshAway->_posCursorRTf)), 1e-3f);
    EXPECT_LT(glm::length(Local(near->_hpBarRTf) - Local(freshNear->_hpBarRTf)), 1e-3f);
    EXPECT_LT(glm::length(Local(near->_hpBarRTf) - Expected(near->Owner->Position() + Vec3(0, 0.7f, 0))), 0.5f);
    for (game::ActorHud* a : {away, near, freshAway, freshNear}) eng::World::Destroy(a->GetGameObject());
    cam->GetTransform()->SetPosition({0, 10, -10});
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    cam->FieldOfView = 60;
    eng::Window::SetScreenSize(w, h);
    dbtest::StepFrames(1);
  }
}

}  // namespace
