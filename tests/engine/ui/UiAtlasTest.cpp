// Sprites cut from the atlas, and the batcher: what it gathers into one
// draw, and (drawn offscreen) that overlapping pieces keep their order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiTestHelpers.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
using uitest::MakeCanvas;
using uitest::MakeRect;

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = b, px[i + 3] = 255;
  return px;
}

// A 64x32 atlas: a sliced red sprite at (2, 2) 20x20, a green one at
// (30, 2) 16x16, an entry that leaves the atlas; and one image on its own.
class UiAtlasTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    _root = dbtest::TempDir("atlas");
    _oldRoot = Resources::Root();
    Resources::SetRoot(_root);
    std::filesystem::create_directories(_root + "/Sprites");
    std::filesystem::create_directories(_root + "/Loose");
    ASSERT_TRUE(Renderer::WritePng(_root + "/Sprites/Atlas.png", 64, 32, Solid(64, 32, 255, 0, 0)));
    WriteFile(_root + "/Sprites/Atlas.json", R"({"Size": [64, 32], "Sprites": {
      "Sprites/Red": {"Rect": [2, 2, 20, 20], "Border": [5, 6, 7, 8]},
      "Icons/Green": {"Rect": [30, 2, 16, 16]},
      "Sprites/Outside": {"Rect": [60, 2, 16, 16]}}})");
    ASSERT_TRUE(Renderer::WritePng(_root + "/Loose/Blue.png", 8, 4, Solid(8, 4, 0, 0, 255)));
    WriteFile(_root + "/Loose/Blue.json", R"({"Border": [1, 1, 2, 2]})");
  }
  void TearDown() override {
    Resources::UnloadAll();
    Resources::SetRoot(_oldRoot);
    dbtest::EngineTest::TearDown();
  }
  std::string _root, _oldRoot;
};

TEST_F(UiAtlasTest, AtlasSpritesShareOneTextureAndKnowTheirRectangle) {
  auto red = Sprite::Load("Sprites/Red");
  auto green = Sprite::Load("Icons/Green");
  ASSERT_TRUE(red && green);
  EXPECT_EQ(red->Tex, green->Tex);
  EXPECT_EQ(red->Width(), 20);
  EXPECT_EQ(red->Height(), 20);
  EXPECT_EQ(red->Border, Vec4(5, 6, 7, 8));
  EXPECT_EQ(green->Border, Vec4(0));
  EXPECT_NEAR(red->UvRect.x, 2.f / 64, 1e-6f);
  EXPECT_NEAR(red->UvRect.y, 2.f / 32, 1e-6f);
  EXPECT_NEAR(red->UvRect.z, 22.f / 64, 1e-6f);
  EXPECT_NEAR(red->UvRect.w, 22.f / 32, 1e-6f);
  // Not listed: the image on its own, border from its side file.
  auto blue = Sprite::Load("Loose/Blue");
  ASSERT_TRUE(blue);
  EXPECT_NE(blue->Tex, red->Tex);
  EXPECT_EQ(blue->Width(), 8);
  EXPECT_EQ(blue->UvRect, Vec4(0, 0, 1, 1));
  EXPECT_EQ(blue->Border, Vec4(1, 1, 2, 2));
  // A rectangle past the atlas edge would draw another sprite's pixels.
  EXPECT_FALSE(Sprite::Load("Sprites/Outside"));
  EXPECT_FALSE(Sprite::Load("Sprites/Missing"));
}

// Every image kind samples only inside its sprite's rectangle, and reaches
// the rectangle's corners where the image does.
TEST_F(UiAtlasTest, EveryImageKindStaysInsideItsSprite) {
  uitest::ScreenScope scope(1080, 1920);
  auto* canvas = MakeCanvas();
  auto* img = MakeRect(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200})->GetGameObject()->AddComponent<Image>();
  img->SpritePath = "Sprites/Red";
  Vec4 uv = Sprite::Load("Sprites/Red")->UvRect;
  struct Case {
    ImageType Type;
    FillMethod Method;
    float Amount;
  };
  const Case cases[] = {{ImageType::Simple, FillMethod::Horizontal, 1},
                        {ImageType::Sliced, FillMethod::Horizontal, 1},
                        {ImageType::Filled, FillMethod::Horizontal, 1},
                        {ImageType::Filled, FillMethod::Vertical, 1},
                        {ImageType::Filled, FillMethod::Radial360, 1}};
  for (const Case& c : cases) {
    img->Type = c.Type;
    img->Method = c.Method;
    img->FillAmount = c.Amount;
    UiMeshBuilder m;
    img->PopulateMesh(m, 1);
    ASSERT_FALSE(m.Empty());
    Vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : m.Verts) lo = glm::min(lo, v.Uv), hi = glm::max(hi, v.Uv);
    int kind = static_cast<int>(c.Type) * 10 + static_cast<int>(c.Method);
    EXPECT_NEAR(lo.x, uv.x, 1e-5f) << kind;
    EXPECT_NEAR(lo.y, uv.y, 1e-5f) << kind;
    EXPECT_NEAR(hi.x, uv.z, 1e-5f) << kind;
    EXPECT_NEAR(hi.y, uv.w, 1e-5f) << kind;
  }
  // The sliced border keeps its pixels: the first column of quads spans the
  // left border (5 of 20 pixels) of the sprite.
  img->Type = ImageType::Sliced;
  UiMeshBuilder m;
  img->PopulateMesh(m, 1);
  float u0 = m.Verts[0].Uv.x, u1 = m.Verts[2].Uv.x;
  EXPECT_NEAR(u1 - u0, 5.f / 64, 1e-5f);
}

TEST_F(UiAtlasTest, RowsOfSpritesAndTextsDrawInTwoBatches) {
  uitest::ScreenScope scope(1080, 1920);
  auto* canvas = MakeCanvas();
  for (int i = 0; i < 6; ++i) {
    auto* row = MakeRect(canvas, {0, 1}, {1, 1}, {0, -100.f * static_cast<float>(i) - 50}, {0, 90});
    row->GetGameObject()->AddComponent<Image>()->SpritePath = "Sprites/Red";
    MakeRect(row->GetGameObject(), {0, 0}, {0, 1}, {50, 0}, {80, 0})->GetGameObject()->AddComponent<Image>()->SpritePath =
        "Icons/Green";
    MakeRect(row->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {-20, -20})->GetGameObject()->AddComponent<Image>();
    auto* t = MakeRect(row->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<Text>();
    t->SetText("行 " + std::to_string(i));
  }
  UiRenderer::BuildFrame();
  EXPECT_EQ(UiRenderer::LastStats().Graphics, 24);
  // The atlas with the plain colours, then the glyphs: however many rows.
  EXPECT_EQ(UiRenderer::LastStats().Batches, 2);
}

// Which of two textures gathers first must not hang on where they happen to
// sit in memory: a chain of two pieces of one texture, the second over a
// piece of the other, takes 2 batches when the other texture is the older
// one (old, then both of the new) and 3 the other way round.
TEST_F(UiAtlasTest, BatchesFollowTheOrderTexturesWereMade) {
  uitest::ScreenScope scope(1080, 1920);
  auto make = [] { return Texture::FromPixels(1, 1, Solid(1, 1, 9, 9, 9).data()); };
  // Freeing one and making another usually reuses its memory, so among these
  // some later texture sits below an earlier one.
  std::vector<std::shared_ptr<Texture>> tex{make(), make(), make()};
  tex[0].reset();
  tex.push_back(make());
  tex.erase(tex.begin());
  int lowerLater = 0;
  for (size_t i = 0; i < tex.size(); ++i)
    for (size_t j = i + 1; j < tex.size(); ++j) {
      lowerLater += tex[j].get() < tex[i].get();
      for (bool olderApart : {true, false}) {
        const auto& apart = olderApart ? tex[i] : tex[j];
        const auto& chained = olderApart ? tex[j] : tex[i];
        auto* canvas = MakeCanvas();
        auto quad = [&](float x, const std::shared_ptr<Texture>& t) {
          MakeRect(canvas, {0, 0}, {0, 0}, {x, 100}, {100, 100})->GetGameObject()->AddComponent<RawImage>()->Tex = t;
        };
        quad(100, chained);
        quad(400, apart);
        quad(450, chained);  // over the one apart
        UiRenderer::BuildFrame();
        EXPECT_EQ(UiRenderer::LastStats().Batches, olderApart ? 2 : 3) << "textures " << i << " and " << j;
        World::DestroyImmediate(canvas);
      }
    }
  // Not an assertion on the renderer: says whether this run tried both ways.
  RecordProperty("later_textures_at_lower_addresses", lowerLater);
}

// Drawn: where pieces of different textures overlap, the later one stays on
// top, however the batches gather the rest.
class UiAtlasDrawTest : public UiAtlasTest {
 protected:
  static void SetUpTestSuite() {
    WindowOptions o;
    o.Hidden = true;
    o.PortraitArea = false;  // the checks read pixels across the whole strip
    o.Width = 120;
    o.Height = 40;
    _window = Window::Open(o);
  }
  static void TearDownTestSuite() { Window::Close(); }
  static bool _window;
};
bool UiAtlasDrawTest::_window = false;

TEST_F(UiAtlasDrawTest, OverlapsKeepTheirOrderAcrossBatches) {
  ASSERT_TRUE(_window) << "no offscreen GL context";
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  auto quad = [&](float x, float w) { return MakeRect(canvas, {0, 0}, {0, 0}, {x, 20}, {w, 30})->GetGameObject(); };
  // Red (atlas) under green under red (atlas) in a chain; a blue plain
  // colour apart from them.
  quad(30, 40)->AddComponent<Image>()->SpritePath = "Sprites/Red";
  quad(50, 40)->AddComponent<RawImage>()->Tex = Texture::FromPixels(2, 2, Solid(2, 2, 0, 255, 0).data());
  quad(70, 40)->AddComponent<Image>()->SpritePath = "Sprites/Red";
  quad(105, 20)->AddComponent<Image>()->SetColor(Color(0, 0, 1, 1));
  Renderer::RenderFrame();
  EXPECT_EQ(UiRenderer::LastStats().Batches, 3);
  int w = 0, h = 0;
  auto px = Renderer::ReadScreenPixels(w, h);
  ASSERT_EQ(w, 120);
  auto at = [&](int x) {
    size_t i = (static_cast<size_t>(20) * w + x) * 4;
    return std::vector<int>{px[i], px[i + 1], px[i + 2]};
  };
  EXPECT_EQ(at(20), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(at(40), (std::vector<int>{0, 255, 0}));  // green over the first red
  EXPECT_EQ(at(60), (std::vector<int>{255, 0, 0}));  // the second red over green
  EXPECT_EQ(at(105), (std::vector<int>{0, 0, 255}));
}

}  // namespace
