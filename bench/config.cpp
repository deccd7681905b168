// Loading the fourteen shipped tables: the whole boot step (read, unscramble,
// parse, index), and the same without the file reads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/config/CfgMgr.h"
#include "game/config/CfgReader.h"
#include "game/config/CfgTables.h"

namespace {

// Assets come from DB_ASSETS_DIR (as in the tests), else ./assets.
struct Setup {
  // The raw file bytes in the order of CfgTables::All(); BM_DecodeParseIndexInMemory pairs them
  // with the tables by position alone.
  std::vector<std::vector<uint8_t>> Files;
  size_t TotalBytes = 0;
  Setup() {
    eng::EngineOptions o;
    o.Headless = true;
    o.FixedFrameTime = 1.f / 40.f;
    o.DataDir = (std::filesystem::temp_directory_path() / "db-bench-config").string();
    eng::Engine::Init(o);
    eng::Log::SetEchoToStderr(false);
    const char* assets = std::getenv("DB_ASSETS_DIR");
    eng::Resources::SetRoot(assets ? assets : "assets");
    for (const auto& d : game::CfgTables::All()) {
      auto bytes = eng::Resources::LoadBytes(std::string(game::CfgMgr::S_CfgAssetResDir) + "/" + std::string(d.CfgName));
      // A file that fails to load still gets an empty entry, or each later table would be handed
      // the bytes of its neighbour.
      Files.push_back(bytes ? *bytes : std::vector<uint8_t>{});
      TotalBytes += Files.back().size();
    }
  }
};

// Built on the first call and shared by both benchmarks, so the engine starts once and the reads
// here stay outside the timed loops.
Setup& S() {
  static Setup s;
  return s;
}

void BM_LoadAllCfgSync(benchmark::State& state) {
  Setup& s = S();
  game::CfgMgr* mgr = game::CfgMgr::Instance();
  for (auto _ : state) {
    mgr->LoadAllCfgSync(nullptr);
    benchmark::DoNotOptimize(mgr->GetCategory(game::CfgTables::All().back().Category));
  }
  state.counters["tables"] = static_cast<double>(game::CfgTables::All().size());
  state.counters["bytes"] = static_cast<double>(s.TotalBytes);
  // Checked after the loop so that a load that found nothing is reported as an error and not as a
  // very fast run.
  if (!mgr->GetCategory(game::CfgTables::All().front().Category)) state.SkipWithError("tables did not load");
}
BENCHMARK(BM_LoadAllCfgSync)->Unit(benchmark::kMillisecond);

// Calls the reader directly on the kept bytes and leaves CfgMgr out, so the manager's own work is
// missing from this time as well.
void BM_DecodeParseIndexInMemory(benchmark::State& state) {
  Setup& s = S();
  for (auto _ : state) {
    size_t i = 0;
    for (const auto& d : game::CfgTables::All()) {
      // A fresh copy gives each pass the same input whatever decoding does to the buffer; the copy
      // is part of the measured time.
      std::vector<uint8_t> bytes = s.Files[i++];
      auto table = d.Create();
      std::string text = game::CfgReader::DecodeCfgBytes(bytes);
      benchmark::DoNotOptimize(game::CfgReader::ReadTable(text, *table));
    }
  }
  state.counters["bytes"] = static_cast<double>(s.TotalBytes);
}
BENCHMARK(BM_DecodeParseIndexInMemory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
