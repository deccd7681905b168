// Key-value store: writing a 2 KB text (a saved profile's size), with and
// without the flush to disk, and reading it back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/storage/KeyValueStore.h"

namespace {

// Each benchmark call makes its own store in a fresh directory, so no run reads or grows the file
// of another.
struct TempStore {
  std::filesystem::path Dir;
  eng::KeyValueStore Store;
  TempStore() {
    std::random_device rd;
    Dir = std::filesystem::temp_directory_path() / ("db-bench-store-" + std::to_string(rd()));
    std::filesystem::create_directories(Dir);
    Store.Open((Dir / eng::KeyValueStore::C_FileName).string());
  }
  ~TempStore() {
    // Closed first, then deleted; a failed removal lands in ec and doesn't throw.
    Store.Close();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

// The digits overwrite as many x's, so the length stays 2048: 42 gives "42" and 2046 x's.
std::string Text2K(int i) {
  std::string s(2048, 'x');
  auto n = std::to_string(i);
  s.replace(0, n.size(), n);
  return s;
}

void BM_WriteAndFlush2KB(benchmark::State& state) {
  TempStore t;
  int i = 0;
  for (auto _ : state) {
    // Counting i up makes each text differ from the one before, so no write repeats the stored
    // value. Save runs only if SetString succeeded.
    bool ok = t.Store.SetString("DataStorage", Text2K(++i)) && t.Store.Save();
    if (!ok) state.SkipWithError("store failed");
  }
}
BENCHMARK(BM_WriteAndFlush2KB)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_Write2KB(benchmark::State& state) {
  TempStore t;
  int i = 0;
  for (auto _ : state)
    if (!t.Store.SetString("DataStorage", Text2K(++i))) state.SkipWithError("store failed");
}
BENCHMARK(BM_Write2KB)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_Read2KB(benchmark::State& state) {
  TempStore t;
  // Written once outside the loop and without Save, so the timing covers GetString alone.
  t.Store.SetString("DataStorage", Text2K(1));
  for (auto _ : state) benchmark::DoNotOptimize(t.Store.GetString("DataStorage"));
}
BENCHMARK(BM_Read2KB)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
