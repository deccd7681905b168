// Rendering sound recipes at load and the per-frame mixer update.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"

namespace {

// A file that cannot be opened leaves the text empty, and text that does not parse gives an empty
// Json instead of an error; the benchmarks notice by testing the clip.
eng::Json Recipe(const char* path) {
  const char* src = std::getenv("DB_SOURCE_DIR");
  std::ifstream in(std::string(src ? src : ".") + "/assets/Sounds/" + path + ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = eng::JsonParse(ss.str());
  return j ? *j : eng::Json();
}

// The recipe is read and parsed once before the loop, so the timing holds only the rendering done
// by FromRecipe.
void BM_RenderMusicLoop(benchmark::State& state) {
  eng::Json r = Recipe("Musics/yazibgm");
  for (auto _ : state) {
    auto clip = eng::AudioClip::FromRecipe("yazibgm", r, nullptr);
    if (!clip) state.SkipWithError("recipe missing: set DB_SOURCE_DIR");
    benchmark::DoNotOptimize(clip);
  }
}
BENCHMARK(BM_RenderMusicLoop)->Unit(benchmark::kMillisecond);

void BM_RenderEffect(benchmark::State& state) {
  eng::Json r = Recipe("Audios/xigua");
  for (auto _ : state) {
    auto clip = eng::AudioClip::FromRecipe("xigua", r, nullptr);
    if (!clip) state.SkipWithError("recipe missing: set DB_SOURCE_DIR");
    benchmark::DoNotOptimize(clip);
  }
}
BENCHMARK(BM_RenderEffect)->Unit(benchmark::kMicrosecond);

// One frame's update of N positioned, looping sources on the dummy device.
void BM_MixerUpdate(benchmark::State& state) {
  // The last argument 0 keeps a driver already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::AudioSystem::Init();
  // 4,410 samples at 44,100 per second last 0.1 s, so the sources must loop to still be playing
  // while the updates are timed.
  std::vector<float> tone(4410, 0.1f);
  auto clip = eng::AudioClip::FromSamples("tone", 44100, tone);
  eng::GameObject::Create("ears")->AddComponent<eng::AudioListener>();
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = eng::GameObject::Create("s")->AddComponent<eng::AudioSource>();
    s->SpatialBlend = 1;
    s->Loop = true;
    s->SetClip(clip);
    // Source 9, for example, sits at (2, 0, 9); z differs for each source, so no two share a
    // place.
    s->GetTransform()->SetPosition({static_cast<float>(i % 7), 0, static_cast<float>(i)});
    s->Play();
  }
  for (auto _ : state) eng::AudioSystem::Update();
  // Each run sets up and clears its own world, so the sources of the run with 8 are not counted in
  // the one with 32.
  eng::World::Clear();
  eng::AudioSystem::Shutdown();
}
BENCHMARK(BM_MixerUpdate)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
