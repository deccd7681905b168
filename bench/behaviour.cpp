// One frame of the bot's fight in the combat lab, headless and
// deterministic: the duck AI, the boss AI, the player's state machine and
// the bot, physics, skills and landed hits, effects, floating numbers and
// HUD placement, without drawing. BM_BotFight40 is the lab's crowd (40
// ducks and the first chapter's boss on the 14 x 14 floor); BM_BotFight500
// is 500 ducks and the boss on a 32 x 32 floor.
//
// Frames are taken from the busy part of a fight: the fight is built, run
// past the ducks' birth (3 s), timed, and built anew (untimed) when it
// thins out or is decided, so every timed frame has a full crowd.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "app/lab/LabFight.h"
#include "app/lab/LabMode.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorRoot.h"
#include "game/config/CfgMgr.h"

namespace {

using namespace eng;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EngineOptions o;
  o.Headless = true;
  o.FixedFrameTime = 1.f / 40.f;
  o.HasSeed = true;
  o.Seed = 1;
  Engine::Init(o);
  const char* assets = std::getenv("DB_ASSETS_DIR");
  Resources::SetRoot(assets ? assets : "assets");
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
}

app::LabMode* Build(const app::LabArgs& a) {
  World::Clear();
  RoutineScheduler::Clear();
  Tweens::Clear();
  app::LabMode* mode = app::BuildLabFight(a);
  // The player stays up so that the crowd stays on it.
  if (auto* p = mode->Player.Get()) p->MaxHp = p->CurHp = 1000000000;
  for (int i = 0; i < 120; ++i) Engine::Step();  // born, idled, on their way
  return mode;
}

void RunFight(benchmark::State& state, const app::LabArgs& a) {
  Setup();
  app::LabMode* mode = Build(a);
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
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
  state.counters["ducks_left"] = mode->DucksLeft();
}

void BM_BotFight40(benchmark::State& state) {
  app::LabArgs a;
  a.Ducks = 40;
  a.Boss = 101;
  a.Bot = true;
  RunFight(state, a);
}
BENCHMARK(BM_BotFight40)->Unit(benchmark::kMicrosecond);

void BM_BotFight500(benchmark::State& state) {
  app::LabArgs a;
  a.Ducks = 500;
  a.Boss = 101;
  a.Bot = true;
  a.ArenaHalf = 16;
  RunFight(state, a);
}
BENCHMARK(BM_BotFight500)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
