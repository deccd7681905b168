// Engine core costs: a template copy, a frame of per-frame calls, resuming
// waiting routines.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace eng;

namespace {

// Its Update does next to nothing, so a timed pass over many of them measures the cost of the
// calls themselves.
class Ticker : public Component {
 public:
  int Ticks = 0;
  float Speed = 1;
  Ref<GameObject> Other;
  void Update() override { ++Ticks; }
  // The field names must match the keys used in FifteenObjects, which sets Speed and Other by
  // name.
  static void Reflect(TypeInfo& t) { t.Field("Ticks", &Ticker::Ticks).Field("Speed", &Ticker::Speed).Field("Other", &Ticker::Other); }
};
DB_REGISTER_COMPONENT(Ticker);

// Has no Update of its own; it serves as a plain component to copy and as the owner of routines.
class Quiet : public Component {};
DB_REGISTER_COMPONENT(Quiet);

void StartEngine() {
  if (Engine::IsInitialised()) return;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  EngineOptions o;
  o.Headless = true;
  o.FixedFrameTime = 1.f / 40;
  o.DataDir = (std::filesystem::temp_directory_path() / "duckbrawl-bench").string();
  Engine::Init(o);
}

// 15 objects, 20 components (besides transforms), with fields and references.
Json FifteenObjects() {
  Json root = {{"name", "Root"}, {"components", Json::array()}, {"children", Json::array()}};
  root["components"].push_back({{"type", "Ticker"}, {"Speed", 2}, {"Other", {{"ref", "C3/C4"}}}});
  Json* parent = &root;
  int comps = 1;
  for (int i = 0; i < 14; ++i) {
    Json child = {{"name", "C" + std::to_string(i)}, {"position", {i, 0, 1}}, {"components", Json::array()}};
    child["components"].push_back({{"type", "Ticker"}, {"Speed", i}});
    ++comps;
    // Children 0, 3, 6, 9 and 12 get a Quiet, which with the one on C4 makes 6, beside 14 Tickers:
    // 20 in all.
    if (comps < 20 && i % 3 == 0) {
      child["components"].push_back({{"type", "Quiet"}});
      ++comps;
    }
    // C4 hangs below C3 so that the root's "C3/C4" reference has a target. The extra step of i
    // skips a second C4 and keeps the total at 15: the root, 13 children and this one.
    if (i == 3) {
      child["children"] = Json::array();
      child["children"].push_back({{"name", "C4"}, {"components", {{{"type", "Quiet"}}}}});
      ++comps;
      ++i;
    }
    (*parent)["children"].push_back(child);
  }
  return root;
}

void BM_InstantiateTemplate(benchmark::State& state) {
  StartEngine();
  auto proto = ObjectBuilder::BuildPrototype(FifteenObjects(), "bench");
  for (auto _ : state) {
    GameObject* go = World::Instantiate(proto->Root());
    benchmark::DoNotOptimize(go);
    // The copy is destroyed untimed in each pass, so the world does not fill up as the iterations
    // go on.
    state.PauseTiming();
    World::DestroyImmediate(go);
    state.ResumeTiming();
  }
  World::Clear();
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10kUpdates(benchmark::State& state) {
  StartEngine();
  for (int i = 0; i < 500; ++i) {
    auto* go = GameObject::Create("o");
    for (int k = 0; k < 20; ++k) go->AddComponent<Ticker>();
  }
  // One whole frame runs first to get first-frame work out of the way; the loop then times the
  // update pass alone, over 500 x 20 = 10,000 Tickers.
  Engine::Step();
  for (auto _ : state) World::UpdatePass();
  World::Clear();
}
BENCHMARK(BM_FrameWith10kUpdates)->Unit(benchmark::kMicrosecond);

// Never finishes by itself and writes through n at each resume, so the counter must outlive the
// routine.
Routine Wait(int* n) {
  while (true) {
    co_await NextFrame();
    ++*n;
  }
}

void BM_Resume10kRoutines(benchmark::State& state) {
  StartEngine();
  auto* c = GameObject::Create("r")->AddComponent<Quiet>();
  int n = 0;
  for (int i = 0; i < 10000; ++i) c->StartRoutine(Wait(&n));
  for (auto _ : state) {
    // The frame is advanced by hand because Engine::Step is not called here; Tick then resumes the
    // routines waiting in NextFrame.
    Time::BeginFrame(1.f / 40);
    RoutineScheduler::Tick();
  }
  benchmark::DoNotOptimize(n);
  World::Clear();
  // Drops the endless routines while n, which they point to, still exists.
  RoutineScheduler::Clear();
}
BENCHMARK(BM_Resume10kRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
