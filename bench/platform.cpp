// The main thread's cost of one analytics event: the JSON line appended to
// the store, and with a collector named, also to the upload outbox.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/platform/AnalyticsSink.h"
#include "game/platform/AnalyticsUploader.h"

namespace {

struct Setup {
  std::filesystem::path Dir;
  Setup() {
    Dir = std::filesystem::temp_directory_path() / ("db-bench-platform-" + std::to_string(getpid()));
    std::filesystem::create_directories(Dir);
    eng::EngineOptions o;
    o.Headless = true;
    o.FixedFrameTime = 1.f / 40.f;
    o.DataDir = Dir.string();
    eng::Engine::Init(o);
    eng::Log::SetEchoToStderr(false);
    game::AnalyticsSink::Open(Dir.string());
  }
  ~Setup() {
    game::AnalyticsSink::Close();
    eng::Engine::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

Setup& S() {
  static Setup s;
  return s;
}

const game::GAAttrs kAttrs = {{"Level", "3_12"}, {"PlayerLv", "7"}, {"Weapon", "扫帚"}, {"WeaponLv", "12"},
                              {"Channel", "Taptap"}, {"User_Id", "97-AF-96-54-45-74-49-C2"}};

void BM_AnalyticsAppend(benchmark::State& state) {
  S();
  for (auto _ : state) game::AnalyticsSink::Append("GameOver", kAttrs);
}
BENCHMARK(BM_AnalyticsAppend);

void BM_AnalyticsAppendWithOutbox(benchmark::State& state) {
  S();
  // A collector that refuses everything: the lines only pile up in the outbox.
  auto uploader = std::make_unique<game::AnalyticsUploader>(
      S().Dir.string(), "http://127.0.0.1:9/ingest", [](const std::string&, const std::string&, const std::atomic<bool>&) { return 503; },
      std::chrono::seconds(60), std::chrono::seconds(60));
  game::AnalyticsSink::SetUploader(uploader.get());
  for (auto _ : state) game::AnalyticsSink::Append("GameOver", kAttrs);
  game::AnalyticsSink::SetUploader(nullptr);
}
BENCHMARK(BM_AnalyticsAppendWithOutbox);

}  // namespace

BENCHMARK_MAIN();
