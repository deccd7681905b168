// The actor HUD of a busy fight: 40 ducks each placing an enemy bar and an
// edge cursor for one physics step (our placement code only, no drawing),
// and the hit feel of one landed blow (flash, hold, trauma) on a skinned duck.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/HitFeel.h"
#include "game/actors/HitReaction.h"

namespace {

using namespace eng;

std::vector<game::ActorHud*> g_huds;
game::ActorRoot* g_target = nullptr;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EngineOptions o;
  o.Headless = true;
  o.FixedFrameTime = 1.f / 40.f;
  Engine::Init(o);
  const char* assets = std::getenv("DB_ASSETS_DIR");
  Resources::SetRoot(assets ? assets : "assets");  // DB_ASSETS_DIR, else run from the source tree
  Window::SetScreenSize(1080, 1920);
  auto* cam = GameObject::Create("Main");
  cam->SetTag("MainCamera");
  cam->GetTransform()->SetPosition({0, 12, -11});
  cam->GetTransform()->SetEulerAngles({48, 0, 0});
  cam->AddComponent<Camera>();
  Resources::Instantiate("Hud/Hud");
  for (int i = 0; i < 40; ++i) {
    auto* go = GameObject::Create("Duck");
    // Some inside the view, some beyond its edges (their cursors show).
    go->GetTransform()->SetPosition({static_cast<float>(i % 10) * 2.5f - 11, 0, static_cast<float>(i / 10) * 3 - 2});
    auto* actor = go->AddComponent<game::ActorRoot>();
    actor->AType = game::ActorType::NPC;
    auto* hud = go->AddComponent<game::ActorHud>();
    hud->SyncHpProgress(0.5f);
    hud->ShowPosCursor();
    g_huds.push_back(hud);
  }
  g_target = g_huds[4]->Owner.Get();
  g_target->SwitchSkin(1, true, 1);
  Engine::Step();
}

void BM_HudPlacement40Ducks(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    for (game::ActorHud* h : g_huds) {
      h->_hpShowTime = 2;  // keep every bar up
      h->FixedUpdate();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HudPlacement40Ducks)->Unit(benchmark::kMicrosecond);

void BM_HitFeelOneBlow(benchmark::State& state) {
  Setup();
  game::ActorHitLanded hit;
  hit.Target = g_target;
  hit.Damage = 30;
  for (auto _ : state) {
    game::HitFeel::OnHitLanded(hit);
    // Back to the duck's own colours and speed, as the frames after would.
    g_target->GetGameObject()->GetComponent<game::HitReaction>()->OnDisable();
  }
}
BENCHMARK(BM_HitFeelOneBlow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
