// The name check: a 10-character name against a 5,000-word list (a clean
// name is the slow case: every start position is walked), building that
// list, and a name against the shipped list.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/compliance/StringHelper.h"
#include "game/compliance/WordFilter.h"

namespace {

// 5,000 words of 2 to 6 units: lower-case Latin and common Chinese
// characters, so the root and first levels have wide child lists.
std::u16string WordList() {
  std::mt19937 rng(7);
  std::u16string list;
  for (int w = 0; w < 5000; ++w) {
    const int len = 2 + static_cast<int>(rng() % 5);
    const bool chinese = rng() % 2 == 0;
    for (int i = 0; i < len; ++i)
      list.push_back(chinese ? static_cast<char16_t>(0x4E00 + rng() % 600) : static_cast<char16_t>(u'a' + rng() % 26));
    list.push_back(u',');
  }
  return list;
}

const game::WordFilter& Filter5000() {
  static auto f = game::WordFilter::Create(WordList());
  return *f;
}

void BM_HasSensitiveWords_CleanName10(benchmark::State& state) {
  const auto& f = Filter5000();
  const std::u16string name = u"Duck鸭子小黄鸭Q";
  if (name.size() != 10) state.SkipWithError("name is not 10 units");
  bool banned = false;
  for (auto _ : state) benchmark::DoNotOptimize(banned = f.HasSensitiveWords(name));
  state.counters["banned"] = banned;
}
BENCHMARK(BM_HasSensitiveWords_CleanName10);

void BM_HasSensitiveWords_Utf8Name10(benchmark::State& state) {
  const auto& f = Filter5000();
  const std::string name = game::StringHelper::ToUtf8(u"Duck鸭子小黄鸭Q");
  for (auto _ : state) benchmark::DoNotOptimize(f.HasSensitiveWords(std::string_view(name)));
}
BENCHMARK(BM_HasSensitiveWords_Utf8Name10);

void BM_Create5000(benchmark::State& state) {
  const std::u16string list = WordList();
  for (auto _ : state) benchmark::DoNotOptimize(game::WordFilter::Create(list));
}
BENCHMARK(BM_Create5000);

void BM_ShippedList_Name10(benchmark::State& state) {
  eng::Log::SetEchoToStderr(false);
  const char* assets = std::getenv("DB_ASSETS_DIR");
  eng::Resources::SetRoot(assets ? assets : "assets");
  auto text = eng::Resources::LoadText("DirtyWords");
  if (!text) {
    state.SkipWithError("no DirtyWords (run from the source root)");
    return;
  }
  auto f = game::WordFilter::Create(std::string_view(*text));
  const std::u16string name = u"Duck鸭子小黄鸭Q";
  for (auto _ : state) benchmark::DoNotOptimize(f->HasSensitiveWords(name));
}
BENCHMARK(BM_ShippedList_Name10);

}  // namespace

BENCHMARK_MAIN();
