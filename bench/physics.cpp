// Physics: one fixed step of a fight-sized scene (40 capsule actors walking
// and shoving on a floor) together with the 200 overlap-box queries a busy
// frame of melee swings makes; and each half on its own.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace eng;

constexpr float C_Step = 0.02f;
constexpr int kActorLayer = 8;  // the scene's own layers
constexpr int kFloorLayer = 9;

struct Arena {
  std::vector<Rigidbody*> Actors;
  Arena() {
    auto* floor = GameObject::Create("Floor");
    floor->SetLayer(kFloorLayer);
    floor->GetTransform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->Size = {40, 1, 40};
    for (int i = 0; i < 40; ++i) {
      auto* go = GameObject::Create("Duck" + std::to_string(i));
      go->SetLayer(kActorLayer);
      go->GetTransform()->SetPosition({static_cast<float>(i % 8) * 1.1f - 4, 0, static_cast<float>(i / 8) * 1.1f - 3});
      auto* cap = go->AddComponent<CapsuleCollider>();
      cap->Radius = 0.4f;
      cap->Height = 1.6f;
      cap->Center = {0, 0.8f, 0};
      auto* rb = go->AddComponent<Rigidbody>();
      rb->Constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
      Actors.push_back(rb);
    }
    for (int i = 0; i < 50; ++i) Physics::Simulate(C_Step);  // settle on the floor
  }
  ~Arena() { World::Clear(); }

  // Everyone walks in small circles at 2 units per second, bumping into
  // neighbours 0.3 apart: a steady crowd, so every iteration costs the same.
  int Tick = 0;
  void Walk() {
    ++Tick;
    for (size_t i = 0; i < Actors.size(); ++i) {
      float a = static_cast<float>(Tick) * 0.1f + static_cast<float>(i);
      Vec3 d(std::sin(a), 0, std::cos(a));
      Actors[i]->MovePosition(Actors[i]->Position() + d * (C_Step * 2));
    }
  }

  int Queries() {
    int found = 0;
    const uint32_t mask = 1u << kActorLayer;
    for (int q = 0; q < 200; ++q) {
      Vec3 c = Actors[q % Actors.size()]->Position() + Vec3(0, 0.8f, 0.9f);
      found += static_cast<int>(Physics::OverlapBox(c, {0.6f, 0.8f, 0.6f}, Quat(1, 0, 0, 0), mask).size());
    }
    return found;
  }
};

void BM_StepWith200Queries(benchmark::State& state) {
  Arena a;
  for (auto _ : state) {
    a.Walk();
    Physics::Simulate(C_Step);
    benchmark::DoNotOptimize(a.Queries());
  }
}
BENCHMARK(BM_StepWith200Queries)->Unit(benchmark::kMicrosecond);

void BM_StepOnly(benchmark::State& state) {
  Arena a;
  for (auto _ : state) {
    a.Walk();
    Physics::Simulate(C_Step);
  }
}
BENCHMARK(BM_StepOnly)->Unit(benchmark::kMicrosecond);

void BM_200QueriesOnly(benchmark::State& state) {
  Arena a;
  for (auto _ : state) benchmark::DoNotOptimize(a.Queries());
}
BENCHMARK(BM_200QueriesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
