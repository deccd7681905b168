// A window with a 30-item list view and 40 floating numbers: the layout and
// mesh building of one frame (CPU), and the same frame drawn through GL on
// an offscreen context. BM_LayoutBars/K: the layout pass over 500 bars
// under one container (as a crowd's bars are) when K of them moved.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/HudService.h"
#include "game/ui/UIListView.h"

namespace {

using namespace eng;

// Adds a child of parent and lays it out in one call. Anchors are fractions of the parent. Where
// amin equals amax, size is the rectangle's own size; where they differ, it is added to the
// stretched span, so {0, 0} to {1, 1} with {-8, -8} gives the parent less 8 units each way.
RectTransform* Rect(GameObject* parent, Vec2 amin, Vec2 amax, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  auto* go = GameObject::Create("R", parent->GetTransform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(amin, amax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

void BuildScene() {
  auto* camGo = GameObject::Create("Main");
  camGo->SetTag("MainCamera");
  camGo->GetTransform()->SetPosition({0, 0, -10});
  camGo->AddComponent<Camera>();
  auto* root = GameObject::Create("Wnd");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>()->ReferenceResolution = {1080, 1920};
  auto* bg = root->AddComponent<Image>();
  bg->SpritePath = "Sprites/Panel";
  bg->Type = ImageType::Sliced;

  auto* lv = Rect(root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 1500});
  lv->GetGameObject()->AddComponent<Image>();
  lv->GetGameObject()->AddComponent<RectMask>();
  auto* content = Rect(lv->GetGameObject(), {0, 1}, {0, 1}, {0, 0}, {900, 1500}, {0, 1});
  lv->GetGameObject()->AddComponent<ScrollRect>()->Content = Ref<RectTransform>(content);
  // The row that the list repeats. The list view gets no explicit reference to it: it is a child
  // of the list view's object marked with UIListViewItem, complete before UIListView is added
  // below.
  auto* item = Rect(lv->GetGameObject(), {0, 1}, {0, 1}, {0, 0}, {900, 140}, {0, 1});
  item->GetGameObject()->AddComponent<game::UIListViewItem>();
  auto* ib = Rect(item->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {-8, -8})->GetGameObject()->AddComponent<Image>();
  ib->SpritePath = "Sprites/ButtonBlue";
  ib->Type = ImageType::Sliced;
  Rect(item->GetGameObject(), {0, 0.5f}, {0, 0.5f}, {80, 0}, {110, 110})->GetGameObject()->AddComponent<Image>()->SpritePath =
      "BuffIcons/Crit";
  auto* t = Rect(item->GetGameObject(), {0, 0}, {1, 1}, {80, 0}, {-200, 0})->GetGameObject()->AddComponent<Text>();
  t->FontSize = 40;
  t->Alignment = TextAnchor::MiddleLeft;
  auto* list = lv->GetGameObject()->AddComponent<game::UIListView>();
  list->ItemSpacing = {0, 10};
  // Must be set before SetItemAmount so the rows get their text. Index counts from 0: index 0
  // reads Lv.1 and +0, index 29 reads Lv.30 and +290. The row needs a Text beneath it, since the
  // lookup is not checked for null.
  list->ItemEnableHandler = [](game::UIListViewItem* it) {
    it->GetGameObject()->GetComponentInChildren<Text>()->SetText("武器 <Color=#ffe44b>Lv." + std::to_string(it->Index + 1) + "</Color> 攻击+" +
                                                                std::to_string(10 * it->Index));
  };
  // Stacked, 30 rows of 140 with gaps of 10 take 4490 units, about three times the 1500 of the
  // masked view.
  list->SetItemAmount(30);

  auto* hudRt = Rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* hud = hudRt->GetGameObject()->AddComponent<game::HudService>();
  hud->NumberRootRTf = Ref<RectTransform>(Rect(hudRt->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}));
  auto* tpl = Rect(hudRt->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {240, 80});
  auto* dt = Rect(tpl->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->GetGameObject()->AddComponent<Text>();
  dt->FontSize = 56;
  dt->Outline = true;
  // Switched off so the template itself does not appear beside the 40 numbers shown from it.
  tpl->GetGameObject()->SetActive(false);
  hud->NPCDamageDigitTemplate = Ref<GameObject>(tpl->GetGameObject());
  // Spreads the numbers over x -4 to 3.8 and y -2 to 2; i = 7 shows 107 at (-2.6, 0).
  for (int i = 0; i < 40; ++i)
    hud->ShowNPCDamageFloatDigit({-4.f + 0.2f * static_cast<float>(i), static_cast<float>(i % 5) - 2.f, 0}, 100 + i,
                                 false, 1000);
}

// Does its work on the first call only, window attempt included, whatever the argument. The
// argument only decides whether a missing window makes the result false, so Setup(false) is true
// even without GL.
bool Setup(bool window) {
  static bool done = false;
  static bool hasWindow = false;
  if (!done) {
    done = true;
    // Both variables must be set before SDL starts. A video driver already in the environment is
    // kept (overwrite 0), while the audio driver is replaced (overwrite 1).
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineOptions o;
    o.Headless = true;
    o.FixedFrameTime = 1.f / 40.f;
    Engine::Init(o);
    const char* assets = std::getenv("DB_ASSETS_DIR");
    Resources::SetRoot(assets ? assets : "assets");  // DB_ASSETS_DIR, else run from the source tree
    WindowOptions w;
    w.Hidden = true;
    hasWindow = Window::Open(w);
    // Equals the scaler's reference resolution, and is set even when no window opened.
    Window::SetScreenSize(1080, 1920);
    BuildScene();
    // One frame outside the timing, so first-frame work is not measured.
    Engine::Step();
  }
  return !window || hasWindow;
}

void BM_UiLayoutAndMesh(benchmark::State& state) {
  Setup(false);
  for (auto _ : state) {
    // The loop never steps the engine, so the same scene is rebuilt each time.
    UiRenderer::BuildFrame();
    benchmark::DoNotOptimize(UiRenderer::LastStats().Triangles);
  }
  state.counters["graphics"] = UiRenderer::LastStats().Graphics;
  state.counters["batches"] = UiRenderer::LastStats().Batches;
  state.counters["triangles"] = UiRenderer::LastStats().Triangles;
}
BENCHMARK(BM_UiLayoutAndMesh)->Unit(benchmark::kMicrosecond);

void BM_UiDrawFrame(benchmark::State& state) {
  if (!Setup(true)) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    UiRenderer::Draw();
    // Waits for GL to complete the frame; without it the loop could time little more than queuing
    // commands.
    glFinish();
  }
  state.counters["batches"] = UiRenderer::LastStats().Batches;
}
BENCHMARK(BM_UiDrawFrame)->Unit(benchmark::kMicrosecond);

// Runs after the window benchmarks: it clears their scene for its own.
void BM_LayoutBars(benchmark::State& state) {
  Setup(false);
  // Also drops the bars of an earlier run of this function. Setup will not build the window scene
  // again, so benchmarks that need it must be registered above.
  World::Clear();
  auto* canvas = GameObject::Create("Hud");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>()->ReferenceResolution = {1080, 1920};
  auto* container = Rect(canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  std::vector<Transform*> bars;
  for (int i = 0; i < 500; ++i) {
    auto* bar = Rect(container->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 16});
    bar->GetGameObject()->AddComponent<Image>();
    Rect(bar->GetGameObject(), {0, 0}, {1, 1}, {0, 0}, {-4, -4})->GetGameObject()->AddComponent<Image>();
    bars.push_back(bar->GetTransform());
  }
  // Settles the new bars before timing, so the 0 case measures a pass with nothing moved.
  UiSystem::Layout();
  const int moved = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    // The frame number shifts each moved bar every iteration, so no write repeats the last
    // position. Bar 3 in frame 1 goes to x = 112 - 500 = -388, y = 160 - 900 = -740. These writes
    // are timed with the layout.
    for (int i = 0; i < moved; ++i)
      bars[static_cast<size_t>(i)]->SetLocalPosition({static_cast<float>((i * 37 + frame) % 1000) - 500.f,
                                                       static_cast<float>((i * 53 + frame) % 1800) - 900.f, 0});
    UiSystem::Layout();
    benchmark::DoNotOptimize(UiSystem::DrawList().size());
  }
  state.counters["items"] = static_cast<double>(UiSystem::DrawList().size());
}
// The argument indexes the bars unchecked, so it must not exceed 500.
BENCHMARK(BM_LayoutBars)->Arg(0)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
