// A fight frame at 540x960 on the offscreen driver: the player, 40 ducks, the
// boss and an arena (ground, fence, trees, rocks), animated, lit, shadowed.
// Reports the draw calls, instances and triangles of a frame as counters.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"

namespace {

using namespace eng;

void Part(Transform* parent, const char* mesh, Vec3 pos, Vec3 size, Color c) {
  auto* go = GameObject::Create(mesh, parent);
  go->GetTransform()->SetLocalPosition(pos);
  auto* m = go->AddComponent<MeshRenderer>();
  m->Mesh = mesh;
  m->Size = size;
  m->Color = c;
}

// Puts an armed, animated model under a new root. If the skin can't be instantiated, the bare root
// is returned, so the scene still builds but with less to draw.
GameObject* Actor(const std::string& skin, int weapon, Vec3 pos, float scale, const char* state) {
  auto* root = GameObject::Create("Actor");
  root->GetTransform()->SetPosition(pos);
  // The turn comes from the position, 40 degrees per unit of x (x = 2 gives 80), so actors face
  // different ways and every run builds the same picture.
  root->GetTransform()->SetEulerAngles({0, pos.x * 40, 0});
  GameObject* s = Resources::Instantiate(skin, root->GetTransform());
  if (!s) return root;
  s->GetTransform()->SetLocalScale(Vec3(scale));
  // Depth-first search for the first node named HookR, null if there is none. It is a
  // std::function because the lambda has to call itself by name.
  std::function<Transform*(Transform*)> hook = [&](Transform* t) -> Transform* {
    if (t->GetGameObject()->Name() == "HookR") return t;
    for (Transform* c : t->Children())
      if (Transform* f = hook(c)) return f;
    return nullptr;
  };
  if (Transform* h = hook(s->GetTransform())) Resources::Instantiate("Weapons/" + std::to_string(weapon), h);
  if (auto* a = s->GetComponentInChildren<Animator>()) {
    // Integer division drops the last two digits: weapon 601 gives 6 * 100, so the controller is
    // AC_600.
    a->SetController("Weapons/AC_" + std::to_string(weapon / 100 * 100));
    // fmod keeps the sign of its input, so the sum lies between -1 and 1, and adding 1 makes it
    // positive. At x = -2, z = 1 it is -0.74 + 0.21 = -0.53, passed as 0.47. Actors in different
    // places thus get different values and don't move in step.
    a->Play(state, 0, std::fmod(pos.x * 0.37f + pos.z * 0.21f, 1.f) + 1.f);
  }
  return root;
}

// Builds the fight once; the frames are run by the benchmarks.
struct Fight {
  // Stays false when the constructor returns early, on missing assets, a failed engine start or no
  // window. The benchmarks test it and skip themselves.
  bool Ready = false;
  Fight() {
    // Assets from DB_ASSETS_DIR, else ./assets (run from the source tree).
    const char* dir = std::getenv("DB_ASSETS_DIR");
    std::string assets = dir ? dir : "assets";
    // One known file stands for the whole asset folder; without it nothing is started at all.
    if (!std::filesystem::exists(assets + "/NPCs/N1.json")) return;
    // The last argument 0 keeps a driver already set in the environment. It has to be set before
    // the window opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineOptions o;
    o.Headless = true;
    o.FixedFrameTime = 1.f / 40.f;
    if (!Engine::Init(o)) return;
    Resources::SetRoot(assets);
    WindowOptions w;
    w.Hidden = true;
    if (!Window::Open(w)) return;
    auto* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 11, -9});
    cam->GetTransform()->LookAt({0, 0, 2});
    cam->AddComponent<Camera>()->FieldOfView = 55;
    auto* sun = GameObject::Create("Sun");
    sun->GetTransform()->SetEulerAngles({45, -75, 0});
    sun->AddComponent<Light>()->ShadowDistance = 24;
    auto* arena = GameObject::Create("Arena");
    Part(arena->GetTransform(), "box", {0, -0.25f, 3}, {16, 0.5f, 22}, Color(0.5f, 0.78f, 0.38f, 1));
    for (int i = 0; i < 48; ++i) {
      // 48 posts, 7.5 degrees apart, on an ellipse around the ground's centre at z = 3.
      float a = static_cast<float>(i) / 48 * 6.2832f;
      Part(arena->GetTransform(), "cylinder", {std::cos(a) * 7.5f, 0.3f, 3 + std::sin(a) * 10.5f}, {0.15f, 0.6f, 0.15f},
           Color(0.62f, 0.42f, 0.25f, 1));
    }
    for (int i = 0; i < 10; ++i) {
      // i % 2 picks the side, i / 2 the row: i = 7 stands at x = 6.5, z = -4 + 3 * 3.5 = 6.5.
      Vec3 p(-6.5f + static_cast<float>(i % 2) * 13, 0, -4 + static_cast<float>(i / 2) * 3.5f);
      Part(arena->GetTransform(), "cylinder", p + Vec3(0, 0.4f, 0), {0.25f, 0.8f, 0.25f}, Color(0.5f, 0.33f, 0.2f, 1));
      Part(arena->GetTransform(), "cone", p + Vec3(0, 1.4f, 0), {1.2f, 1.6f, 1.2f}, Color(0.2f, 0.55f, 0.28f, 1));
      Part(arena->GetTransform(), "sphere", p + Vec3(0.8f, 0.15f, 0.5f), {0.5f, 0.3f, 0.4f}, Color(0.6f, 0.6f, 0.62f, 1));
    }
    Actor("Actors/P101_5", 601, {0, 0, 0}, 1, "move");
    const int weapons[] = {101, 201, 301, 401, 501, 601, 701};
    for (int i = 0; i < 40; ++i) {
      // A fixed turn per duck with a radius growing by the square root spreads the crowd evenly
      // instead of in rings. Duck 9 is at radius 2 + 3 * 1.1 = 5.3; the last is near 8.9, and x is
      // narrowed by 0.8, which keeps all of them inside the fence.
      float a = static_cast<float>(i) * 2.39996f;
      float rr = 2.f + std::sqrt(static_cast<float>(i)) * 1.1f;
      // Six skins against seven weapons repeat only after 42 ducks, so no two of the 40 share a
      // pair. Every third one attacks, 14 in all.
      Actor("NPCs/N" + std::to_string(1 + i % 6), weapons[i % 7], {std::cos(a) * rr * 0.8f, 0, 3 + std::sin(a) * rr}, 0.75f,
            i % 3 == 0 ? "attack" : "move");
    }
    Actor("Actors/Boss", 701, {0, 0, 9}, 1, "idle");
    // DB_BENCH_SCREENSHOT=FILE writes the benchmarked frame, to look at.
    for (int i = 0; i < 5; ++i) Engine::Step();
    if (const char* shot = std::getenv("DB_BENCH_SCREENSHOT")) {
      Renderer::RequestScreenshot(shot);
      Renderer::RenderFrame();
    }
    Ready = true;
  }
};

Fight& TheFight() {
  static Fight f;
  return f;
}

// Reads the stats of the last frame drawn, not an average, so it is called after the loop.
void Report(benchmark::State& state) {
  const RenderStats& s = Renderer::LastStats();
  state.counters["draw_calls"] = s.DrawCalls;
  state.counters["instances"] = s.Instances;
  state.counters["triangles"] = static_cast<double>(s.Triangles);
}

// Drawing only: shadow map, the camera, the swap, waited for with glFinish.
void BM_RenderFightFrame(benchmark::State& state) {
  if (!TheFight().Ready) {
    state.SkipWithError("no assets (set DB_ASSETS_DIR) or no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    Renderer::RenderFrame();
    glFinish();
  }
  Report(state);
}
// Wall-clock time is used because CPU time would leave out waiting for the GPU.
BENCHMARK(BM_RenderFightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

// The same without the shadow pass (what shadows cost).
void BM_RenderFightFrameNoShadows(benchmark::State& state) {
  if (!TheFight().Ready) {
    state.SkipWithError("no assets (set DB_ASSETS_DIR) or no offscreen GL context");
    return;
  }
  Renderer::SetShadowsEnabled(false);
  for (auto _ : state) {
    Renderer::RenderFrame();
    glFinish();
  }
  // The switch is global and the fight is shared, so shadows must be back on before the next
  // benchmark draws.
  Renderer::SetShadowsEnabled(true);
  Report(state);
}
BENCHMARK(BM_RenderFightFrameNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole frame of the main loop: animation of 42 models, then drawing.
void BM_FullFightFrame(benchmark::State& state) {
  if (!TheFight().Ready) {
    state.SkipWithError("no assets (set DB_ASSETS_DIR) or no offscreen GL context");
    return;
  }
  for (auto _ : state) {
    Engine::Step();
    glFinish();
  }
  Report(state);
}
BENCHMARK(BM_FullFightFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
