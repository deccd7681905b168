// The chapter select of the home scene as authored (every chapter's item:
// panel, chapter icon, progress, lock), one frame of UI layout and mesh
// building; counters: the graphics drawn and the batches they take. Each
// change of texture between neighbours in draw order starts a batch, so the
// icons living in the sprite atlas or in files of their own shows here.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/SceneBench.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "engine/resources/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UiRenderer.h"
#include "game/config/CfgMgr.h"
#include "game/home/HomeScene.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/ui/UIService.h"

namespace {

using namespace eng;

bool Setup() {
  static bool done = false, ok = false;
  if (done) return ok;
  done = true;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchsupport::InitSceneEngine("duckbrawl-bench-homeui");
  // Textures exist only with a GL context; without one every image would
  // batch with every other.
  WindowOptions w;
  w.Hidden = true;
  if (!Window::Open(w)) return false;
  Window::SetScreenSize(1080, 1920);
  Prefs::DeleteAll();
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  game::DataMgr::Instance()->Load();
  game::PveData* pve = game::PveData::Instance();
  pve->Load();
  // A player two chapters in: open, finished and locked items side by side.
  pve->OnPveFinished(101);
  pve->RecordPveHisMaxLvId(102, 2);
  game::HomeScene::IsEnterHomeScene = true;
  SceneManager::LoadScene(1);
  for (int i = 0; i < 10; ++i) Engine::Step();
  game::UIService* ui = game::UIService::Instance();
  if (!ui) return false;
  ui->ShowState(5);
  for (int i = 0; i < 10; ++i) Engine::Step();
  ok = ui->CurUIStateId == 5;
  return ok;
}

void BM_ChapterSelectLayoutAndMesh(benchmark::State& state) {
  if (!Setup()) {
    state.SkipWithError("no offscreen GL context, or the chapter select did not open");
    return;
  }
  for (auto _ : state) {
    UiRenderer::BuildFrame();
    benchmark::DoNotOptimize(UiRenderer::LastStats().Triangles);
  }
  state.counters["graphics"] = UiRenderer::LastStats().Graphics;
  state.counters["batches"] = UiRenderer::LastStats().Batches;
}
BENCHMARK(BM_ChapterSelectLayoutAndMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
