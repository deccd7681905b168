// Renders small scenes offscreen (SDL's offscreen driver + Mesa) and checks
// pixels: orientation, culling, masks, render targets, camera order.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

// One pixel with channels from 0 to 255, held as ints so that sums such as shadowed.r + 40 compare
// as plain numbers.
struct Px {
  int r, g, b, a;
};

class RenderTest : public dbtest::EngineTest {
 protected:
  // Runs once for the suite, so the tests share one window. Its 120 x 200 size is built into them:
  // (60, 100) is the centre pixel and 200 - y turns a screen height into a row, so a new size
  // means new numbers throughout.
  static void SetUpTestSuite() {
    WindowOptions o;
    o.Hidden = true;
    o.PortraitArea = false;  // the checks read pixels across the whole strip
    o.Width = 120;
    o.Height = 200;
    ASSERT_TRUE(Window::Open(o));
  }
  static void TearDownTestSuite() { Window::Close(); }

  // Reads the whole screen back and picks one pixel out of rows stored top first, four bytes per
  // pixel: with w = 120, (60, 100) starts at byte (100 * 120 + 60) * 4 = 48240. Neither coordinate
  // is checked against the image, so callers must pass a point that is on screen.
  Px At(int x, int yFromTop) {
    int w = 0, h = 0;
    auto px = Renderer::ReadScreenPixels(w, h);
    EXPECT_GT(w, 0);
    size_t i = (static_cast<size_t>(yFromTop) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }

  // The blue clear colour is what the checks take as "nothing drawn here", so a test that relies
  // on it should not draw blue objects.
  Camera* MakeCamera(Vec3 pos, Vec3 euler = {0, 0, 0}) {
    auto* go = GameObject::Create("Cam");
    go->GetTransform()->SetPosition(pos);
    go->GetTransform()->SetEulerAngles(euler);
    auto* c = go->AddComponent<Camera>();
    c->BackgroundColor = Color(0, 0, 1, 1);
    return c;
  }
  // Unlit by default, so a pixel of the box can be compared with its colour exactly. Lit boxes are
  // compared with thresholds instead.
  MeshRenderer* MakeBox(Vec3 pos, Color col, bool lit = false, const std::string& mesh = "box") {
    auto* go = GameObject::Create("Box");
    go->GetTransform()->SetPosition(pos);
    auto* m = go->AddComponent<MeshRenderer>();
    m->Mesh = mesh;
    m->Color = col;
    m->Lit = lit;
    return m;
  }
  // Changes to the scene show in At() and LastStats() after the next call of this.
  void Frame() { dbtest::StepFrames(1); }
};

TEST_F(RenderTest, RedBoxInTheCentreOnTheClearColour) {
  MakeCamera({0, 0, -5});
  MakeBox({0, 0, 0}, Color(1, 0, 0, 1));
  Frame();
  Px c = At(60, 100);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 0);
  EXPECT_EQ(c.b, 0);
  Px corner = At(2, 2);
  EXPECT_EQ(corner.b, 255);
  EXPECT_EQ(corner.r, 0);
  EXPECT_GE(Renderer::LastStats().DrawCalls, 1);
}

// Textured and plain meshes use different programs: in one frame each shows
// its own colour (the plain one samples nothing, the textured one its image).
TEST_F(RenderTest, TexturedAndPlainMeshesDrawSideBySide) {
  std::string root = dbtest::TempDir("tex"), old = Resources::Root();
  std::vector<uint8_t> green(4 * 4 * 4, 0);
  // Sets green and alpha in each four-byte pixel and leaves red and blue at 0.
  for (size_t i = 0; i < green.size(); i += 4) green[i + 1] = green[i + 3] = 255;
  ASSERT_TRUE(Renderer::WritePng(root + "/Green.png", 4, 4, green));
  Resources::SetRoot(root);
  MakeCamera({0, 0, -5});
  MakeBox({-0.6f, 0, 0}, Color(1, 0, 0, 1))->Size = Vec3(1, 3, 1);
  // The box itself stays white, so a red of 0 at its centre can come only from the image: without
  // the texture it would read 255.
  auto* textured = MakeBox({0.6f, 0, 0}, Color(1, 1, 1, 1));
  textured->Size = Vec3(1, 3, 1);
  textured->Texture = "Green";
  MakeBox({0, 1.2f, 0}, Color(0, 0, 0, 1))->Size = Vec3(0.2f, 0.2f, 0.2f);
  Frame();
  Vec3 left = Camera::Main()->WorldToScreenPoint({-0.6f, 0, 0});
  Vec3 right = Camera::Main()->WorldToScreenPoint({0.6f, 0, 0});
  // WorldToScreenPoint counts y up from the bottom while At() counts rows down from the top, hence
  // the 200 - y.
  Px l = At(static_cast<int>(left.x), 200 - static_cast<int>(left.y));
  Px r = At(static_cast<int>(right.x), 200 - static_cast<int>(right.y));
  EXPECT_EQ(l.r, 255);
  EXPECT_EQ(l.g, 0);
  EXPECT_EQ(r.r, 0);
  EXPECT_EQ(r.g, 255);
  // The resource root is shared by the whole process. Left on the temporary folder, it would send
  // later tests there for their files.
  Resources::UnloadAll();
  Resources::SetRoot(old);
}

TEST_F(RenderTest, AxesAreLeftHandedAndNotMirrored) {
  // Camera looks along +Z: +X is on the right of the screen, +Y at the top.
  MakeCamera({0, 0, -10});
  MakeBox({2.5f, 0, 0}, Color(1, 0, 0, 1));
  MakeBox({0, 3.5f, 0}, Color(0, 1, 0, 1));
  Frame();
  // Two checks are needed: the projection must put the point right of the centre, and the drawn
  // pixel must be there too. An image mirrored on its own would pass the first and fail the
  // second.
  Vec3 right = Camera::Main()->WorldToScreenPoint({2.5f, 0, 0});
  EXPECT_GT(right.x, 60);
  Px r = At(static_cast<int>(right.x), 200 - static_cast<int>(right.y));
  EXPECT_EQ(r.r, 255);
  Vec3 top = Camera::Main()->WorldToScreenPoint({0, 3.5f, 0});
  EXPECT_GT(top.y, 100);
  Px t = At(static_cast<int>(top.x), 200 - static_cast<int>(top.y));
  EXPECT_EQ(t.g, 255);
  // A positive yaw of the camera turns it toward +X, so the red box moves to the centre.
  Camera::Main()->GetTransform()->SetEulerAngles({0, std::atan2(2.5f, 10.f) * 57.29578f, 0});
  // atan2(2.5, 10) is about 0.245 radians, or 14 degrees, which is the direction of the red box
  // seen from (0, 0, -10).
  Frame();
  EXPECT_EQ(At(60, 100).r, 255);
}

TEST_F(RenderTest, OneSidedPlaneIsCulledFromBehindAndLitFromTheFront) {
  auto* cam = MakeCamera({0, 5, 0}, {90, 0, 0});  // looking down
  auto* plane = MakeBox({0, 0, 0}, Color(1, 1, 1, 1), true, "plane");
  plane->Size = Vec3(20, 1, 20);
  auto* lgo = GameObject::Create("Sun");
  lgo->GetTransform()->SetEulerAngles({90, 0, 0});  // shining straight down
  auto* light = lgo->AddComponent<Light>();
  // Without shadows the brightness depends on how the plane faces the light, not on the shadow
  // pass.
  light->Shadows = LightShadows::None;
  Frame();
  Px lit = At(60, 100);
  EXPECT_GT(lit.r, 150) << "the plane's top faces the light and the camera";
  // From below the plane is culled: the clear colour shows.
  cam->GetTransform()->SetPosition({0, -5, 0});
  // A pitch of -90 looks straight up, at the underside of the plane.
  cam->GetTransform()->SetEulerAngles({-90, 0, 0});
  Frame();
  Px back = At(60, 100);
  EXPECT_EQ(back.b, 255);
  EXPECT_EQ(back.r, 0);
}

TEST_F(RenderTest, LightFacingSideIsBrighterAndShadowsDarkenTheGround) {
  auto* cam = MakeCamera({0, 6, -6}, {45, 0, 0});
  (void)cam;
  auto* ground = MakeBox({0, 0, 0}, Color(0.8f, 0.8f, 0.8f, 1), true, "plane");
  ground->Size = Vec3(30, 1, 30);
  auto* blocker = MakeBox({0, 3, 0}, Color(0.8f, 0.8f, 0.8f, 1), true);
  // The light falls straight down, so the shadow covers x and z from -1 to 1. The camera sees past
  // the slab: its line to (0, 0, 0.3) crosses height 3 at z = -2.85, well in front of the slab's
  // edge at -1.
  blocker->Size = Vec3(2, 0.2f, 2);
  auto* lgo = GameObject::Create("Sun");
  lgo->GetTransform()->SetEulerAngles({90, 0, 0});
  lgo->AddComponent<Light>()->ShadowStrength = 0.8f;
  Frame();
  Vec3 under = Camera::Main()->WorldToScreenPoint({0, 0, 0.3f});
  Vec3 away = Camera::Main()->WorldToScreenPoint({3.5f, 0, 0.3f});
  Px shadowed = At(static_cast<int>(under.x), 200 - static_cast<int>(under.y));
  Px open = At(static_cast<int>(away.x), 200 - static_cast<int>(away.y));
  EXPECT_LT(shadowed.r + 40, open.r) << "the ground under the slab is in its shadow";
  // The same two points without shadows must be nearly equal, which shows that the difference
  // above came from the shadow and not from where the points lie.
  Renderer::SetShadowsEnabled(false);
  Frame();
  Px noShadow = At(static_cast<int>(under.x), 200 - static_cast<int>(under.y));
  EXPECT_NEAR(noShadow.r, open.r, 12);
  // The switch belongs to the renderer, not to the scene, so it has to be put back for later
  // tests. A fatal ASSERT between the two calls would return early and skip this.
  Renderer::SetShadowsEnabled(true);
}

// The shadow pass draws only casters whose shadow can fall where the camera
// looks: one out of sight still darkens the ground in view, one whose shadow
// lands out of sight is left out.
TEST_F(RenderTest, ShadowCastersAreThoseWhoseShadowIsSeen) {
  MakeCamera({0, 6, -6}, {45, 0, 0});
  auto* ground = MakeBox({0, 0, 0}, Color(0.8f, 0.8f, 0.8f, 1), true, "plane");
  ground->Size = Vec3(40, 1, 40);
  // Light falls down and toward +x at 45 degrees.
  auto* lgo = GameObject::Create("Sun");
  lgo->GetTransform()->SetEulerAngles({45, 90, 0});
  lgo->AddComponent<Light>()->ShadowStrength = 0.8f;
  // At 45 degrees the shadow moves 4 to the right while falling 4, so it lands around (-2, 0, 0)
  // and spans x from -3 to -1. The open point at x = 1.5 is clear of it.
  auto* seenShadow = MakeBox({-6, 4, 0}, Color(0.8f, 0.8f, 0.8f, 1), true);
  seenShadow->Size = Vec3(2, 0.2f, 2);
  Frame();
  Vec3 blocker = Camera::Main()->WorldToScreenPoint({-6, 4, 0});
  ASSERT_LT(blocker.x, 0) << "the first blocker is out of sight";
  Vec3 under = Camera::Main()->WorldToScreenPoint({-2, 0, 0});
  Vec3 away = Camera::Main()->WorldToScreenPoint({1.5f, 0, 0});
  Px shadowed = At(static_cast<int>(under.x), 200 - static_cast<int>(under.y));
  Px open = At(static_cast<int>(away.x), 200 - static_cast<int>(away.y));
  EXPECT_LT(shadowed.r + 40, open.r) << "its shadow reaches the ground in view";
  // The baseline: the slab added next lands its shadow near (7, 0, -10) and must not raise this
  // count.
  int casters = Renderer::LastStats().Instances;
  // Behind the camera, its shadow falls further right: out of sight.
  MakeBox({6, 1, -10}, Color(0.8f, 0.8f, 0.8f, 1), true)->Size = Vec3(2, 0.2f, 2);
  Frame();
  EXPECT_EQ(Renderer::LastStats().Instances, casters);
}

TEST_F(RenderTest, CullingMaskSkipsOtherLayers) {
  auto* cam = MakeCamera({0, 0, -5});
  auto* box = MakeBox({0, 0, 0}, Color(1, 0, 0, 1));
  box->GetGameObject()->SetLayer(10);
  // Bit n of the mask stands for layer n. This keeps every layer but 10, and the second mask below
  // keeps layer 10 alone, so the box has to vanish and come back.
  cam->CullingMask = ~(1 << 10);
  Frame();
  EXPECT_EQ(At(60, 100).b, 255);
  cam->CullingMask = 1 << 10;
  Frame();
  EXPECT_EQ(At(60, 100).r, 255);
}

TEST_F(RenderTest, RenderTextureRowsComeOutTopFirstWithTransparentClear) {
  auto rt = RenderTexture::Create(64, 64);
  ASSERT_TRUE(rt);
  auto* cam = MakeCamera({0, 0, -5});
  cam->Orthographic = true;
  cam->OrthographicSize = 2;
  cam->TargetTexture = rt;
  // With a clear alpha of 0, the alpha channel tells drawn pixels from empty ones.
  cam->BackgroundColor = Color(0, 0, 0, 0);
  MakeBox({0, 1.5f, 0}, Color(0, 1, 0, 1));  // upper part of the view
  Frame();
  auto px = rt->ReadPixels();
  ASSERT_EQ(px.size(), 64u * 64 * 4);
  // The view spans y from 2 down to -2 over 64 rows, 16 rows per unit: row 8 is y = 1.5, the
  // centre of the box, and row 56 is y = -1.5.
  auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * 64 + x) * 4]; };
  EXPECT_EQ(at(32, 8)[1], 255) << "the box is near the top rows";
  EXPECT_EQ(at(32, 8)[3], 255);
  EXPECT_EQ(at(32, 56)[3], 0) << "the bottom is clear";
  EXPECT_NE(rt->ColorTexture()->Id(), 0u);
  // The screen has no camera of its own: it is cleared to black.
  EXPECT_EQ(At(60, 100).g, 0);
}

// Both cameras fill the screen with their clear colour, so the one drawn last shows. The second is
// created later but has the lower depth at first, so creation order alone would fail the first
// check.
TEST_F(RenderTest, HigherDepthCameraDrawsLast) {
  auto* a = MakeCamera({0, 0, -5});
  a->BackgroundColor = Color(1, 0, 0, 1);
  a->Depth = 5;
  auto* b = MakeCamera({0, 0, -5});
  b->BackgroundColor = Color(0, 1, 0, 1);
  b->Depth = 1;
  Frame();
  EXPECT_EQ(At(60, 100).r, 255);
  b->Depth = 9;
  Frame();
  EXPECT_EQ(At(60, 100).g, 255);
}

TEST_F(RenderTest, InstancesOfOneMeshShareADrawCall) {
  MakeCamera({0, 0, -20});
  // A grid of 6 by 5 boxes, x from -3 to 2 and y from -2 to 2, alike in mesh and colour. They make
  // one draw call and the sphere a second, for 31 instances in all.
  for (int i = 0; i < 30; ++i) MakeBox({static_cast<float>(i % 6) - 3, static_cast<float>(i / 6) - 2, 0}, Color(1, 1, 0, 1));
  MakeBox({0, 0, 2}, Color(1, 0, 1, 1), false, "sphere");
  Frame();
  EXPECT_EQ(Renderer::LastStats().Instances, 31);
  EXPECT_EQ(Renderer::LastStats().DrawCalls, 2);
}

TEST_F(RenderTest, ParticleBurstDrawsAndScreenshotIsWritten) {
  MakeCamera({0, 0, -5});
  auto* go = GameObject::Create("FX");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->Bursts = {{0, 40}};
  // No speed, and no radius below, keep all 40 particles on the origin, so the centre pixel is
  // sure to be covered.
  ps->StartSpeed = {0, 0};
  ps->StartSize = {1.5f, 1.5f};
  ps->StartColor = Color(1, 1, 1, 1);
  ps->Look = ParticleLook::Disc;
  ps->ShapeRadius = 0;
  ps->Play();
  Frame();
  EXPECT_EQ(ps->ParticleCount(), 40);
  EXPECT_EQ(Renderer::LastStats().Particles, 40);
  Px c = At(60, 100);
  EXPECT_EQ(c.r, 255);
  EXPECT_EQ(c.g, 255);
  std::string path = dbtest::TempDir("shot") + "/frame.png";
  // This only asks for the picture; the file is there after the next frame.
  Renderer::RequestScreenshot(path);
  Frame();
  // Fatal because file_size throws when the file is missing.
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_GT(std::filesystem::file_size(path), 100u);
}

}  // namespace
