// One frame of the bot's fight in the combat lab, headless and
// deterministic, with the tables loaded: the duck AI, the boss AI, the
// player's state machine and the bot, physics, skills and landed hits,
// effects, floating numbers and HUD placement, without drawing.
//
// BM_FightScale/N is N ducks and the first chapter's boss; the floor grows
// with the crowd so that every N has the lab's density (40 ducks on its
// 14 x 14 floor), and the cost a duck can be read across the table.
//
// Frames are taken from the busy part of a fight: the fight is built, run
// past the ducks' birth (3 s), timed, and built anew (untimed) when it
// thins out or is decided, so every timed frame has a full crowd. A table
// lookup that misses stops the benchmark with an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "app/lab/LabFight.h"
#include "app/lab/LabMode.h"
#include "bench/SceneBench.h"
#include "bench/TableGuard.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "game/actors/ActorRoot.h"
#include "game/config/CfgMgr.h"

namespace {

using namespace eng;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  benchsupport::InitSceneEngine("duckbrawl-bench-behaviour");
}

app::LabMode* Build(const app::LabArgs& a) {
  World::Clear();
  RoutineScheduler::Clear();
  Tweens::Clear();
  // The tables live on an object of their own, cleared with the world.
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  app::LabMode* mode = app::BuildLabFight(a);
  // The player stays up so that the crowd stays on it.
  if (auto* p = mode->Player.Get()) p->MaxHp = p->CurHp = 1000000000;
  for (int i = 0; i < 120; ++i) Engine::Step();  // born, idled, on their way
  return mode;
}

void BM_FightScale(benchmark::State& state) {
  Setup();
  benchsupport::TableGuard tables;
  app::LabArgs a;
  a.Ducks = static_cast<int>(state.range(0));
  a.Boss = 101;
  a.Bot = true;
  a.ArenaHalf = std::max(4.f, 7.f * std::sqrt(static_cast<float>(a.Ducks) / 40.f));
  app::LabMode* mode = Build(a);
  if (tables.Failed(state)) return;
  const int full = a.Ducks;
  long long frames = 0, rebuilds = 0;
  for (auto _ : state) {
    Engine::Step();
    ++frames;
    if (mode->DucksLeft() < full * 3 / 4 || frames % 2000 == 0) {
      state.PauseTiming();
      mode = Build(a);
      ++rebuilds;
      state.ResumeTiming();
    }
  }
  if (tables.Failed(state)) return;
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
  state.counters["ducks_left"] = mode->DucksLeft();
  // Seconds a duck a frame.
  state.counters["per_duck"] = benchmark::Counter(
      a.Ducks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FightScale)->Arg(10)->Arg(40)->Arg(100)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
