// The saving paths of the stores: ChangeOwnCoin (event, serialise, store),
// the chapter run's RecordMaster, and the flush an app pause adds.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Prefs.h"
#include "game/config/CfgMgr.h"
#include "game/config/XORUtil.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"

namespace {

// A profile of the shipped size: seven weapons, a name, some history.
struct Setup {
  std::filesystem::path Dir;
  Setup() {
    // The process id gives each run its own directory, so two runs at once don't share files and
    // the destructor can delete the whole tree.
    Dir = std::filesystem::temp_directory_path() / ("db-bench-persistence-" + std::to_string(getpid()));
    eng::EngineOptions o;
    o.Headless = true;
    o.FixedFrameTime = 1.f / 40.f;
    o.DataDir = Dir.string();
    eng::Engine::Init(o);
    eng::Log::SetEchoToStderr(false);
    eng::Prefs::Open(Dir.string());
    const std::pair<const char*, std::string> tables[] = {
        {"WeaponCfg",
         R"({"_entryList":[{"Id":101},{"Id":201},{"Id":301},{"Id":401},{"Id":501},{"Id":601},{"Id":701}]})"},
        {"GlobalCfg", R"({"_entryList":[{"Id":101,"IntValue":200}]})"},
    };
    // The order matters from here on: the tables are on disk before the root points at them, the
    // root is set before the configs load, and the configs are loaded before DataMgr fills the
    // profile.
    std::filesystem::create_directories(Dir / "res" / "Cfgs");
    for (const auto& [name, text] : tables) {
      std::vector<uint8_t> bytes(text.begin(), text.end());
      game::XORUtil::EXOR(bytes);
      std::ofstream(Dir / "res" / "Cfgs" / (std::string(name) + ".bytes"), std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    eng::Resources::SetRoot((Dir / "res").string());
    game::CfgMgr::Instance()->LoadAllCfgSync(nullptr);
    auto* data = game::DataMgr::Instance();
    data->Load();
    data->SetPlayerName("小鸭子冲冲冲");
    for (int w : {201, 301, 401}) data->SetWeaponNewLv(w, 17);
  }
  ~Setup() {
    // The store is closed before its directory goes. The error_code overload reports a failed
    // removal through ec instead of throwing out of a destructor.
    eng::Prefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
};

Setup& S() {
  // Built on the first call and shared by every benchmark and repetition after it, so the profile
  // keeps what earlier runs wrote.
  static Setup s;
  return s;
}

void BM_ChangeOwnCoin(benchmark::State& state) {
  auto* data = game::DataMgr::Instance();
  (void)S();
  int seen = 0;
  auto sub = data->ChangeCoinCntEvent.Subscribe([&](int, int total) { seen = total; });  // the coin bar
  int sign = 1;
  for (auto _ : state) {
    // The amounts alternate +37, -37, +37, so they cancel in pairs instead of growing with the
    // iteration count.
    data->ChangeOwnCoin(sign * 37);
    sign = -sign;
  }
  benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_ChangeOwnCoin)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PveRecordMaster(benchmark::State& state) {
  (void)S();
  auto* pve = game::PveData::Instance();
  // Six buffs, ids 10 to 15, are recorded outside the timed loop, so only RecordMaster is
  // measured.
  for (int i = 0; i < 6; ++i) pve->RecordSelBuff(10 + i, 1, game::BuffType::AddAtk, 30, 0);
  int level = 1;
  // The level argument runs 2, 3, up to 10, then 1 and round again (9 % 10 + 1 = 10, 10 % 10 + 1 =
  // 1), so two calls in a row never pass the same one.
  for (auto _ : state) pve->RecordMaster(120, 201, 5, level++ % 10 + 1, 101);
}
BENCHMARK(BM_PveRecordMaster)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_PauseSave(benchmark::State& state) {
  (void)S();
  auto* data = game::DataMgr::Instance();
  int n = 0;
  for (auto _ : state) {
    data->SetBattledCnt(++n);  // a store write of an unchanged text costs nothing
    data->OnApplicationPause(true);  // dump and flush to disk
  }
}
BENCHMARK(BM_PauseSave)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
