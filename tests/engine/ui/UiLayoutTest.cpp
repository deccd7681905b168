/*
 * Checks where UI elements land, what gets drawn and what the pointer hits, from the canvas scale
 * factor up to whole scenes that change between layouts. Apart from the scaler test, the tests set
 * a screen size with ScreenScope, build a canvas and rectangles through the uitest helpers, and
 * read back corners, meshes, draw items or hits. UiSystem is reached through static calls and its
 * results outlive a single call, so tests that build several scenes in a loop end each pass with
 * ResetWorld. The last test relies on MakeLayoutScene for a varied scene and on LayoutSnapshot to
 * compare incremental layouts with full ones.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestHelpers.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
using uitest::MakeCanvas;
using uitest::MakeRect;

class UiLayoutTest : public dbtest::EngineTest {};

// One screen size in pixels with the scale factor it should give. Match 0 follows the width, 1
// follows the height, and values between blend the two.
struct ScalerCase {
  int W, H;
  float Match;
  float Expected;
};

TEST_F(UiLayoutTest, ScalerMatchesWidthHeightOrALogBlend) {
  const ScalerCase cases[] = {
      {1080, 1920, 0, 1.f},     {540, 960, 0, 0.5f},     {540, 960, 1, 0.5f},
      {1080, 1800, 0, 1.f},     {1080, 1800, 1, 0.9375f}, {720, 1920, 0, 0.6667f},
      {720, 1920, 1, 1.f},      {720, 1920, 0.5f, std::sqrt(0.6667f)},
  };
  // With a 1080x1920 reference, 1080x1800 gives 1080/1080 = 1 by width and 1800/1920 = 0.9375 by
  // height. The blend is done on logarithms: 720x1920 at 0.5 mixes 0.6667 and 1 into sqrt(0.6667),
  // about 0.816. A linear mix would give 0.833, which the tolerance of 1e-3 rejects.
  CanvasScaler s;
  s.ReferenceResolution = {1080, 1920};
  for (const auto& c : cases) {
    s.MatchWidthOrHeight = c.Match;
    EXPECT_NEAR(s.ComputeScaleFactor({static_cast<float>(c.W), static_cast<float>(c.H)}), c.Expected, 1e-3f)
        << c.W << "x" << c.H << " match " << c.Match;
  }
  // In this mode the screen and reference sizes play no part, so a 100x100 screen still yields the
  // fixed factor.
  s.UiScaleMode = ScaleMode::ConstantPixelSize;
  s.ScaleFactor = 2;
  EXPECT_EQ(s.ComputeScaleFactor({100, 100}), 2.f);
}

TEST_F(UiLayoutTest, AnchorsAndSizeDeltasFollowTheScreen) {
  struct Screen {
    int W, H;
  };
  // The first screen equals the reference, so units and pixels coincide. The second has another
  // aspect ratio, which exposes code that confuses the two.
  for (Screen sc : {Screen{1080, 1920}, Screen{1080, 1800}}) {
    uitest::ScreenScope scope(sc.W, sc.H);
    auto* canvas = MakeCanvas({1080, 1920}, 1);  // match height
    float scale = static_cast<float>(sc.H) / 1920.f;
    // The canvas size in units is the screen divided by the scale. At 1080x1800 the scale is
    // 0.9375 and the canvas is 1152x1920 units, so the stretched rectangle is 1112 units wide.
    Vec2 canvasSize = Canvas::ScreenSize() / scale;
    // Stretched with a 20 unit margin, a top-right badge, a centred box.
    auto* stretch = MakeRect(canvas, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    // The pivot is the badge's own top-right corner, so the anchored position is measured from
    // that corner and not from the centre.
    auto* badge = MakeRect(canvas, {1, 1}, {1, 1}, {-10, -10}, {200, 80}, {1, 1});
    // The parent has equal margins on opposite sides, so its centre is also the screen's centre,
    // and the expected offsets below need no correction for the margin.
    auto* box = MakeRect(stretch->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -50}, {300, 100});
    EXPECT_NEAR(stretch->Rect().Width, canvasSize.x - 40, 1e-3f);
    EXPECT_NEAR(stretch->Rect().Height, canvasSize.y - 40, 1e-3f);

    // Index 0 is the bottom-left corner and index 2 the top-right, as the expectations below use
    // them.
    Vec3 w[4];
    badge->GetWorldCorners(w);
    // The badge's top-right corner sits 10 units (10 * scale pixels) inside the screen's.
    EXPECT_NEAR(w[2].x, static_cast<float>(sc.W) - 10 * scale, 0.01f);
    EXPECT_NEAR(w[2].y, static_cast<float>(sc.H) - 10 * scale, 0.01f);
    // The left edge lies the 10 unit margin plus the 200 unit width from the right of the screen:
    // at scale 0.9375 that is 196.875 pixels, giving x = 883.125.
    EXPECT_NEAR(w[0].x, static_cast<float>(sc.W) - 210 * scale, 0.01f);

    Vec2 c = uitest::ScreenCenter(box);
    EXPECT_NEAR(c.x, sc.W / 2.f + 30 * scale, 0.01f);
    EXPECT_NEAR(c.y, sc.H / 2.f - 50 * scale, 0.01f);
    dbtest::ResetWorld();
  }
}

TEST_F(UiLayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  uitest::ScreenScope scope(1080, 1920);
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect(canvas, {0, 1}, {0, 1}, {100, -100}, {50, 50}, {0, 1});
  Vec3 lp = rt->GetTransform()->LocalPosition();
  // Writes to the Transform directly, bypassing RectTransform. The anchored position has to absorb
  // the same offset: 100 + 5 and -100 - 7.
  rt->GetTransform()->SetLocalPosition(lp + Vec3(5, -7, 0));
  EXPECT_EQ(rt->AnchoredPosition(), Vec2(105, -107));
  // A parent that grows keeps the element at its anchors.
  auto* parent = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
  auto* child = MakeRect(parent->GetGameObject(), {1, 1}, {1, 1}, {0, 0}, {10, 10});
  // The child sits on the parent's top-right corner, half the parent's width from its centre.
  // Growing from 400 to 600 moves its local x from 200 to 300, while its anchored position stays
  // zero because the anchor itself moved.
  parent->SetSizeDelta({600, 600});
  UiSystem::Layout();
  EXPECT_NEAR(child->GetTransform()->LocalPosition().x, 300, 1e-4f);
  EXPECT_EQ(child->AnchoredPosition(), Vec2(0, 0));
}

TEST_F(UiLayoutTest, FilledImagesCutTheirRectangle) {
  uitest::ScreenScope scope(1080, 1920);
  auto* canvas = MakeCanvas();
  auto* rt = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  auto* img = rt->GetGameObject()->AddComponent<Image>();
  img->Type = ImageType::Filled;
  UiMeshBuilder m;
  img->FillAmount = 0.25f;
  img->PopulateMesh(m, 1);
  ASSERT_EQ(m.Verts.size(), 4u);
  // Vertices 0 and 2 are opposite corners, so their x difference is the width of the cut quad: a
  // quarter of 200 units.
  EXPECT_FLOAT_EQ(m.Verts[2].Pos.x - m.Verts[0].Pos.x, 50);
  // Radial: the covered area is the fill fraction of the rectangle.
  img->Method = FillMethod::Radial360;
  for (float f : {0.1f, 0.37f, 0.5f, 0.9f, 1.f}) {
    img->FillAmount = f;
    // The same builder serves for every fraction, so it is emptied first to keep the area sum to
    // the current fill.
    m.Clear();
    img->PopulateMesh(m, 1);
    float area = 0;
    for (size_t i = 0; i < m.Indices.size(); i += 3) {
      Vec3 a = m.Verts[m.Indices[i]].Pos, b = m.Verts[m.Indices[i + 1]].Pos, c = m.Verts[m.Indices[i + 2]].Pos;
      // Half the absolute cross product of two edges is the triangle's area. Taking the absolute
      // value makes the sum independent of the winding order.
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    // A square would give exactly f; a 2:1 rectangle's corners are not evenly spread in angle.
    EXPECT_GT(area, 0) << f;
    // Only these fractions have an exact expected area: any straight line through the centre
    // halves a rectangle, giving 10000 of the 20000 square units, and a full turn covers it whole.
    if (f == 0.5f || f == 1.f) {
      EXPECT_NEAR(area, 20000 * f, 1) << f;
    }
  }
  img->FillAmount = 0;
  m.Clear();
  img->PopulateMesh(m, 1);
  // A zero fill must emit no geometry at all, not triangles of zero area.
  EXPECT_TRUE(m.Empty());
}

TEST_F(UiLayoutTest, DrawListFollowsSortingThenHierarchyAndFadesWithGroups) {
  uitest::ScreenScope scope(1080, 1920);
  auto* back = MakeCanvas();
  auto* front = MakeCanvas();
  front->GetComponent<Canvas>()->SortingOrder = 10;
  // The image on the front canvas is created before the one on the back canvas, so drawing in
  // creation order would fail the checks on the list below.
  auto* a = MakeRect(front, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  a->GetGameObject()->AddComponent<Image>();
  auto* b = MakeRect(back, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  b->GetGameObject()->AddComponent<Image>();
  // The group sits on the canvas object itself, so the alpha of 0.5 must reach the image through
  // its parent.
  auto* g = front->AddComponent<CanvasGroup>();
  g->Alpha = 0.5f;
  UiSystem::Layout();
  const auto& list = UiSystem::DrawList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].G->GetGameObject(), b->GetGameObject());
  EXPECT_EQ(list[1].G->GetGameObject(), a->GetGameObject());
  EXPECT_FLOAT_EQ(list[1].Alpha, 0.5f);
  // The top one catches the pointer first.
  auto hits = UiSystem::Raycast({540, 960});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].Go.Get(), a->GetGameObject());
  // The raycast after this has no explicit Layout call before it, so a changed group flag must
  // take effect without one. The front image then lets the pointer through to the one behind.
  g->BlocksRaycasts = false;
  hits = UiSystem::Raycast({540, 960});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].Go.Get(), b->GetGameObject());
  UiRenderer::BuildFrame();
  // Both images are still counted: ignoring the pointer does not stop the front one from being
  // drawn.
  EXPECT_EQ(UiRenderer::LastStats().Graphics, 2);
  EXPECT_EQ(UiRenderer::LastStats().Batches, 1);  // plain colour, one projection
}

// The layout remembers what each element holds; a part added, destroyed or
// re-parented after a layout shows in the next one.
TEST_F(UiLayoutTest, PartsAddedOrRemovedAfterALayoutShowInTheNext) {
  uitest::ScreenScope scope(1080, 1920);
  auto* canvas = MakeCanvas();
  auto* left = MakeRect(canvas, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0});
  auto* right = MakeRect(canvas, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* el = MakeRect(left->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
  UiSystem::Layout();
  // Rectangles without a graphic take part in the layout but add nothing to the draw list.
  EXPECT_TRUE(UiSystem::DrawList().empty());

  auto* img = el->GetGameObject()->AddComponent<Image>();
  auto* group = el->GetGameObject()->AddComponent<CanvasGroup>();
  group->Alpha = 0.25f;
  UiSystem::Layout();
  ASSERT_EQ(UiSystem::DrawList().size(), 1u);
  EXPECT_EQ(UiSystem::DrawList()[0].G, img);
  EXPECT_FLOAT_EQ(UiSystem::DrawList()[0].Alpha, 0.25f);

  World::Destroy(group);  // gone from this frame on, before it is freed
  UiSystem::Layout();
  ASSERT_EQ(UiSystem::DrawList().size(), 1u);
  EXPECT_FLOAT_EQ(UiSystem::DrawList()[0].Alpha, 1.f);
  World::Destroy(img);
  // Unlike the group above, the image is laid out only after a frame has passed, so this covers a
  // remembered element whose component has already been through the end of a frame.
  dbtest::StepFrames(1);
  UiSystem::Layout();
  EXPECT_TRUE(UiSystem::DrawList().empty());

  // A new parent's rectangle places it.
  el->GetTransform()->SetParent(right->GetTransform(), false);
  UiSystem::Layout();
  // The element stretches over its parent, so its centre moves from the left half's 270 to the
  // right half's 540 + 270 = 810.
  EXPECT_NEAR(uitest::ScreenCenter(el).x, 810, 1e-2f);
}

TEST_F(UiLayoutTest, CameraCanvasFillsTheViewAndIsHitWhereItIsSeen) {
  uitest::ScreenScope scope(1080, 1920);
  for (bool ortho : {true, false}) {
    auto* camGo = GameObject::Create("UICam");
    // The camera is moved off the origin so that a canvas placed without regard to its position
    // would miss the expected pixels.
    camGo->GetTransform()->SetPosition({5, 2, -3});
    auto* cam = camGo->AddComponent<Camera>();
    cam->Orthographic = ortho;
    cam->OrthographicSize = 4;
    auto* canvasGo = MakeCanvas();
    auto* canvas = canvasGo->GetComponent<Canvas>();
    canvas->Mode = RenderMode::ScreenSpaceCamera;
    canvas->WorldCamera = Ref<Camera>(cam);
    canvas->PlaneDistance = 10;
    // Anchored to the bottom-right corner, the 200 unit square has its centre 150 units in from
    // both edges, at pixel (930, 150).
    auto* rt = MakeRect(canvasGo, {1, 0}, {1, 0}, {-150, 150}, {200, 200});
    rt->GetGameObject()->AddComponent<Image>();
    Vec3 w[4];
    rt->GetWorldCorners(w);
    // The midpoint of two opposite corners is the centre in world space. Projecting it through the
    // camera gives the pixel where the square is seen, and the raycast is then aimed at that same
    // pixel.
    Vec3 s = cam->WorldToScreenPoint((w[0] + w[2]) * 0.5f);
    EXPECT_NEAR(s.x, 1080 - 150, 0.5f) << ortho;
    EXPECT_NEAR(s.y, 150, 0.5f) << ortho;
    auto hits = UiSystem::Raycast({s.x, s.y});
    ASSERT_FALSE(hits.empty()) << ortho;
    EXPECT_EQ(hits[0].Go.Get(), rt->GetGameObject());
    // The square reaches 100 pixels from its centre, so 120 pixels to the left is just outside it.
    EXPECT_TRUE(UiSystem::Raycast({s.x - 120, s.y}).empty());
    dbtest::ResetWorld();
  }
}

// The layout lays out again only what changed. Each kind of change below is
// made after two layouts; the next one must give, bit for bit, what a layout
// that forgets all it remembered gives, and must differ from before.
struct LayoutScene {
  GameObject* Canvas = nullptr;
  RectTransform* Panel = nullptr;
  CanvasGroup* Group = nullptr;
  // Row 2 starts inactive, which gives the activation case something to switch on.
  RectTransform* Rows[4] = {};
  Image* Bars[4] = {};
  RectTransform* Fills[4] = {};
  RectTransform* Viewport = nullptr;  // masked
  RectTransform* Content = nullptr;
  RectTransform* Hidden = nullptr;  // inactive, with a child
  RectTransform* Deep = nullptr;
};

// Builds the scene that the change cases start from, without laying it out. It mixes nested
// stretching, a group, a mask and inactive branches so that a change has neighbours and
// descendants it could wrongly leave stale.
LayoutScene MakeLayoutScene() {
  LayoutScene s;
  s.Canvas = MakeCanvas();
  s.Panel = MakeRect(s.Canvas, {0, 0}, {1, 1}, {0, 0}, {-100, -100});
  s.Group = s.Panel->GetGameObject()->AddComponent<CanvasGroup>();
  // An alpha other than 1 makes switching the group off visible in the draw list.
  s.Group->Alpha = 0.5f;
  // Rows are flat siblings, as bars over a crowd are.
  for (int i = 0; i < 4; ++i) {
    s.Rows[i] = MakeRect(s.Panel->GetGameObject(), {0, 1}, {1, 1}, {0, -100.f * i}, {-20, 80}, {0.5f, 1});
    s.Bars[i] = s.Rows[i]->GetGameObject()->AddComponent<Image>();
    // The fill hangs on the row's right edge, so its local position depends on the row's width.
    // With a 1080 unit canvas the row is 1080 - 100 - 20 = 960 wide and the fill's x is 480 - 10 =
    // 470.
    s.Fills[i] = MakeRect(s.Rows[i]->GetGameObject(), {1, 0}, {1, 1}, {-10, 0}, {50, 0}, {1, 0.5f});
    s.Fills[i]->GetGameObject()->AddComponent<Image>();
  }
  s.Rows[2]->GetGameObject()->SetActive(false);
  s.Viewport = MakeRect(s.Canvas, {0, 0}, {0.5f, 0.3f}, {10, 10}, {0, 0});
  s.Viewport->GetGameObject()->AddComponent<RectMask>();
  s.Viewport->GetGameObject()->AddComponent<Image>();
  // Content hangs from the viewport's top edge and is 900 units tall against a viewport of 0.3 *
  // 1920 = 576, so it runs out past the mask.
  s.Content = MakeRect(s.Viewport->GetGameObject(), {0, 1}, {1, 1}, {0, 0}, {0, 900}, {0.5f, 1});
  s.Content->GetGameObject()->AddComponent<Image>();
  s.Hidden = MakeRect(s.Canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {400, 200});
  s.Deep = MakeRect(s.Hidden->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {-10, -10});
  s.Deep->GetGameObject()->AddComponent<Image>();
  s.Hidden->GetGameObject()->SetActive(false);
  return s;
}

// The draw list and the place of every element under the canvas, as bits.
std::vector<uint64_t> LayoutSnapshot(const LayoutScene& s) {
  std::vector<uint64_t> out;
  // Comparing bits is stricter than comparing floats: 0 and -0 count as different, and identical
  // NaN patterns count as equal.
  auto f = [&](float v) { out.push_back(std::bit_cast<uint32_t>(v)); };
  for (const auto& it : UiSystem::DrawList()) {
    out.push_back(reinterpret_cast<uintptr_t>(it.G));
    out.push_back(reinterpret_cast<uintptr_t>(it.Root));
    f(it.Alpha);
    out.insert(out.end(), {uint64_t(it.Clipped), uint64_t(it.BlocksRaycasts), uint64_t(it.Interactable)});
    for (float v : {it.Clip.X, it.Clip.Y, it.Clip.Width, it.Clip.Height}) f(v);
  }
  // A std::function held in a named variable lets the lambda call itself through the reference
  // capture. Children are visited in sibling order, so a reordering changes the sequence of
  // positions too.
  std::function<void(Transform*)> place = [&](Transform* t) {
    Vec3 p = t->LocalPosition();
    for (float v : {p.x, p.y, p.z}) f(v);
    for (Transform* c : t->Children()) place(c);
  };
  place(s.Canvas->GetTransform());
  return out;
}

TEST_F(UiLayoutTest, EveryKindOfChangeReachesTheNextLayout) {
  uitest::ScreenScope scope(1080, 1920);
  struct Case {
    const char* Name;
    std::function<void(LayoutScene&)> Change;
  };
  const Case cases[] = {
      {"moved", [](LayoutScene& s) { s.Rows[1]->SetAnchoredPosition({30, -120}); }},
      {"moved from outside", [](LayoutScene& s) { s.Rows[3]->GetTransform()->SetLocalPosition({7.3f, 5.1f, 0}); }},
      {"parent resized", [](LayoutScene& s) { s.Panel->SetSizeDelta({-300, -100}); }},
      {"resized in place", [](LayoutScene& s) { s.Rows[0]->SetSizeDelta({-200, 80}); }},
      {"anchors", [](LayoutScene& s) { s.Rows[1]->SetAnchors({0.5f, 1}, {1, 1}); }},
      {"parent pivot", [](LayoutScene& s) { s.Panel->SetPivot({0, 0}); }},
      {"deactivated", [](LayoutScene& s) { s.Rows[0]->GetGameObject()->SetActive(false); }},
      {"activated", [](LayoutScene& s) { s.Rows[2]->GetGameObject()->SetActive(true); }},
      {"changed while hidden, then shown",
       [](LayoutScene& s) {
         s.Deep->SetSizeDelta({-50, -50});
         s.Deep->GetGameObject()->AddComponent<CanvasGroup>()->Alpha = 0.3f;
         s.Hidden->SetSizeDelta({600, 300});
         // Activation comes last, so the size and group changes above all happen while the branch
         // is inactive and must not be lost when it appears.
         s.Hidden->GetGameObject()->SetActive(true);
       }},
      {"graphic disabled", [](LayoutScene& s) { s.Bars[1]->SetEnabled(false); }},
      {"graphic destroyed", [](LayoutScene& s) { World::Destroy(s.Bars[0]); }},
      {"graphic added", [](LayoutScene& s) { s.Panel->GetGameObject()->AddComponent<Image>(); }},
      {"object destroyed", [](LayoutScene& s) { World::Destroy(s.Fills[1]->GetGameObject()); }},
      {"object added among siblings",
       [](LayoutScene& s) {
         // The new object and the reordering fall between the same two layouts, so the sibling
         // list changes in both length and order at once.
         MakeRect(s.Panel->GetGameObject(), {0, 0}, {1, 0}, {0, 40}, {0, 30})->GetGameObject()->AddComponent<Image>();
         s.Rows[3]->GetTransform()->SetAsFirstSibling();
       }},
      {"group alpha", [](LayoutScene& s) { s.Group->Alpha = 0.4f; }},
      {"group blocks", [](LayoutScene& s) { s.Group->BlocksRaycasts = false; }},
      {"group ignores its parents",
       [](LayoutScene& s) {
         auto* g = s.Rows[1]->GetGameObject()->AddComponent<CanvasGroup>();
         g->Alpha = 0.7f;
         g->IgnoreParentGroups = true;
       }},
      {"group disabled", [](LayoutScene& s) { s.Group->SetEnabled(false); }},
      {"sibling order", [](LayoutScene& s) { s.Rows[1]->GetTransform()->SetAsFirstSibling(); }},
      {"re-parented", [](LayoutScene& s) { s.Fills[0]->GetTransform()->SetParent(s.Rows[1]->GetTransform(), false); }},
      {"mask moved", [](LayoutScene& s) { s.Viewport->SetAnchoredPosition({40, 25}); }},
      {"mask turned", [](LayoutScene& s) { s.Viewport->GetTransform()->SetLocalEulerAngles({0, 0, 10}); }},
      {"mask disabled", [](LayoutScene& s) { s.Viewport->GetComponent<RectMask>()->SetEnabled(false); }},
      {"scrolled under the mask", [](LayoutScene& s) { s.Content->SetAnchoredPosition({0, 300}); }},
      {"another canvas", [](LayoutScene&) { MakeRect(MakeCanvas(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<Image>(); }},
      {"screen size", [](LayoutScene&) { Window::SetScreenSize(720, 1280); }},
  };
  for (const auto& c : cases) {
    // The size is set again for each case because a case may change it.
    Window::SetScreenSize(1080, 1920);
    // The changes destroy, move and re-parent objects, so each case needs a scene of its own.
    LayoutScene s = MakeLayoutScene();
    UiSystem::Layout();
    UiSystem::Layout();  // the second pass copies what the first laid out
    std::vector<uint64_t> before = LayoutSnapshot(s);
    c.Change(s);
    UiSystem::Layout();
    std::vector<uint64_t> incremental = LayoutSnapshot(s);
    UiSystem::Layout();  // and a pass with nothing new keeps it
    EXPECT_EQ(LayoutSnapshot(s), incremental) << c.Name;
    // Dropping the remembered state forces a layout from scratch, which serves as the reference
    // for the incremental result. It must come after the incremental snapshots, or they would be
    // full layouts as well.
    UiSystem::ForgetLayout();
    UiSystem::Layout();
    std::vector<uint64_t> full = LayoutSnapshot(s);
    EXPECT_EQ(incremental, full) << c.Name;
    // Without this check, a change that has no effect on the snapshot would pass the comparison
    // above while testing nothing.
    EXPECT_NE(full, before) << c.Name << ": the change shows nowhere";
    dbtest::ResetWorld();
  }
}

}  // namespace
