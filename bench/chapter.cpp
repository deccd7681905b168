// One headless frame of chapter play at the busiest wave of the tables, with
// the boss in the fight: the chapter scene as authored (arena, HUD, windows,
// death stage), the run's logic, the duck and boss AI, the player's state
// machine, physics, skills and hits, effects, floating numbers, HUD
// placement and UI layout, without drawing.
//
// The run is continued from a cache at that wave with the player standing
// by the boss's ground, so ducks and boss are on it at once. The player
// deals no damage and cannot fall, so every timed frame has the full crowd;
// the scene is built anew (untimed) every 2000 frames.
#include <benchmark/benchmark.h>

#include "bench/SceneBench.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "game/actors/ActorRoot.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveLevelCfgCategory.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/common/FightActors.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/ToPveParam.h"

namespace {

using namespace eng;

struct Wave {
  int PveId = 101, Level = 1, Ducks = 0;
};

Wave Busiest() {
  Wave best;
  const auto* table = game::CfgMgr::Instance()->GetCategory<game::PveLevelCfgCategory>();
  for (int i = 0; table && i < table->GetEntryCnt(); ++i) {
    const auto* row = static_cast<const game::PveLevelCfgEntry*>(table->GetEntryAt(i));
    const int n = game::FightActors::CountDucks(*row);
    if (n > best.Ducks) best = {row->Id / 1000, row->Id % 1000, n};
  }
  return best;
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  benchsupport::InitSceneEngine("duckbrawl-bench-chapter");
}

game::PveLogic* Build(const Wave& w) {
  World::Clear();
  RoutineScheduler::Clear();
  Tweens::Clear();
  Prefs::DeleteAll();
  // The services live on objects of their own, cleared with the world.
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  game::DataMgr::Instance()->Load();
  game::PveData* pve = game::PveData::Instance();
  pve->Load();
  pve->RecordBoss(1000000, w.PveId);
  pve->RecordMaster(400, 101, 1, w.Level, w.PveId);
  game::ToPveParam::Shared().PveId = w.PveId;
  game::ToPveParam::Shared().IsContinueModel = true;
  SceneManager::LoadScene(2);
  game::PveLogic* logic = nullptr;
  for (int i = 0; i < 2000; ++i) {
    Engine::Step();
    logic = game::PveLogic::Instance();
    if (logic && logic->IsLevelRunning()) break;
  }
  if (!logic || !logic->Master()) return nullptr;
  game::ActorRoot* m = logic->Master();
  m->MaxHp = m->CurHp = 1000000000;
  m->CurAtk = 0;
  if (auto* rb = m->RootRb.Get()) rb->SetPosition({0, 0, 8});
  for (int i = 0; i < 120; ++i) Engine::Step();  // the crowd closes in
  return logic;
}

void BM_ChapterBusiestWave(benchmark::State& state) {
  Setup();
  game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
  const Wave w = Busiest();
  game::PveLogic* logic = Build(w);
  if (!logic) {
    state.SkipWithError("the chapter scene did not start");
    return;
  }
  long long frames = 0, rebuilds = 0, hits = 0;
  Subscription hitSub = game::ActorRoot::HitLandedEvent().Subscribe([&](const game::ActorHitLanded&) { ++hits; });
  for (auto _ : state) {
    Engine::Step();
    if (++frames % 2000 == 0 || !game::PveLogic::Instance() || !game::PveLogic::Instance()->IsLevelRunning()) {
      state.PauseTiming();
      logic = Build(w);
      ++rebuilds;
      state.ResumeTiming();
      if (!logic) {
        state.SkipWithError("the chapter scene did not start");
        return;
      }
    }
  }
  logic = game::PveLogic::Instance();
  state.counters["chapter"] = w.PveId;
  state.counters["level"] = w.Level;
  state.counters["ducks"] = logic ? static_cast<double>(logic->NPCList.size()) : 0;
  state.counters["boss"] = logic && logic->Boss() ? 1 : 0;
  state.counters["rebuilds"] = static_cast<double>(rebuilds);
  state.counters["hits_per_s"] = benchmark::Counter(static_cast<double>(hits) * 40 / static_cast<double>(frames));
}
BENCHMARK(BM_ChapterBusiestWave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
