// Physics: one fixed step of a fight-sized scene (40 capsule actors walking
// and shoving on a floor) together with the 200 overlap-box queries a busy
// frame of melee swings makes; and each half on its own.
//
// BM_StepOurs and BM_StepBareBullet are the same step of the same scene:
// ours through the components, and Bullet alone with the bodies and
// settings ours hands it (shapes, margins, mass and inertia, friction,
// damping, locked tilt, swept spheres, per-body gravity), so their ratio is
// what our layer costs on top of Bullet. The bare side also does the least a
// game on Bullet does after each step with what it gets back: copies every
// body's pose to its object and finds the pairs that started touching, with
// their contact points (our step's Transform writes and collision enters).
// BM_StepBulletOnly is its step alone.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>

#include <cmath>
#include <string>
#include <utility>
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

void BM_StepOurs(benchmark::State& state) {
  Arena a;
  for (auto _ : state) {
    a.Walk();
    Physics::Simulate(C_Step);
  }
}
BENCHMARK(BM_StepOurs)->Unit(benchmark::kMicrosecond);

// The Arena built on Bullet directly, as our layer sets it up.
struct BareArena {
  btDefaultCollisionConfiguration Config;
  btCollisionDispatcher Dispatcher{&Config};
  btDbvtBroadphase Broadphase;
  btSequentialImpulseConstraintSolver Solver;
  btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};
  btBoxShape FloorShape{btVector3(20, 0.5f, 20)};
  btCollisionObject Floor;
  btCapsuleShape DuckShape{0.4f, 0.8f};
  std::vector<std::unique_ptr<btRigidBody>> Ducks;

  BareArena() {
    const btVector3 gravity(0, -9.81f, 0);
    World.setGravity(gravity);
    FloorShape.setMargin(0.04f);
    Floor.setCollisionShape(&FloorShape);
    Floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    Floor.setFriction(0.6f);
    World.addCollisionObject(&Floor, 1 << kFloorLayer, ~0);
    Floor.forceActivationState(DISABLE_DEACTIVATION);
    Floor.setUserIndex(40);
    btVector3 inertia;
    DuckShape.calculateLocalInertia(1, inertia);
    btVector3 mn, mx;
    DuckShape.getAabb(btTransform::getIdentity(), mn, mx);
    const btVector3 size = mx - mn;
    const float smallest = std::min({size.x(), size.y(), size.z()});
    // Our AngularDrag 0.05 as Bullet's damping for a 0.02 s step.
    const float angularDamping = 1.f - std::pow(1.f / (1.f + 0.05f * C_Step), 1.f / C_Step);
    for (int i = 0; i < 40; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &DuckShape, inertia);
      auto body = std::make_unique<btRigidBody>(info);
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      const btVector3 at(static_cast<float>(i % 8) * 1.1f - 4, 0.8f, static_cast<float>(i / 8) * 1.1f - 3);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
      body->setInterpolationWorldTransform(body->getWorldTransform());
      World.addRigidBody(body.get(), 1 << kActorLayer, ~0);
      body->forceActivationState(DISABLE_DEACTIVATION);
      body->setGravity(gravity);
      body->setDamping(0, angularDamping);
      body->setLinearFactor(btVector3(1, 1, 1));
      body->setAngularFactor(btVector3(0, 1, 0));
      body->setFriction(0.6f);
      body->setRestitution(0);
      body->setCcdMotionThreshold(smallest * 0.5f);
      body->setCcdSweptSphereRadius(smallest * 0.4f);
      body->setUserIndex(i);
      Ducks.push_back(std::move(body));
    }
    for (int i = 0; i < 50; ++i) World.stepSimulation(C_Step, 0, C_Step);
  }
  ~BareArena() {
    for (auto& d : Ducks) World.removeRigidBody(d.get());
    World.removeCollisionObject(&Floor);
  }

  // What the game reads back: poses for its objects, and each pair that
  // started touching with its contact points.
  struct Pose {
    btVector3 Origin;
    btQuaternion Rotation;
  };
  struct Enter {
    std::pair<int, int> Pair;
    btVector3 Impulse{0, 0, 0};
    std::vector<btManifoldPoint> Points;
  };
  std::vector<Pose> Poses = std::vector<Pose>(40);
  std::vector<std::pair<int, int>> Touching, WasTouching;
  std::vector<Enter> Enters;
  void ReadBack() {
    for (size_t i = 0; i < Ducks.size(); ++i) {
      const btTransform& t = Ducks[i]->getWorldTransform();
      Poses[i] = {t.getOrigin(), t.getRotation()};
    }
    std::swap(Touching, WasTouching);
    Touching.clear();
    Enters.clear();
    btDispatcher* d = World.getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
      btPersistentManifold* m = d->getManifoldByIndexInternal(i);
      int touching = 0;
      for (int j = 0; j < m->getNumContacts(); ++j) touching += m->getContactPoint(j).getDistance() <= 0.01f;
      if (!touching) continue;
      int a = m->getBody0()->getUserIndex(), b = m->getBody1()->getUserIndex();
      std::pair<int, int> key(std::min(a, b), std::max(a, b));
      Touching.push_back(key);
      if (std::binary_search(WasTouching.begin(), WasTouching.end(), key)) continue;
      Enter e{key};
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > 0.01f) continue;
        e.Impulse += pt.m_normalWorldOnB * pt.getAppliedImpulse();
        e.Points.push_back(pt);
      }
      Enters.push_back(std::move(e));
    }
    std::sort(Touching.begin(), Touching.end());
  }

  int Tick = 0;
  void Walk() {
    ++Tick;
    for (size_t i = 0; i < Ducks.size(); ++i) {
      float a = static_cast<float>(Tick) * 0.1f + static_cast<float>(i);
      btTransform t = Ducks[i]->getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(std::sin(a), 0, std::cos(a)) * (C_Step * 2));
      Ducks[i]->setWorldTransform(t);
      Ducks[i]->setInterpolationWorldTransform(t);
    }
  }
};

void BM_StepBareBullet(benchmark::State& state) {
  BareArena a;
  for (auto _ : state) {
    a.Walk();
    a.World.stepSimulation(C_Step, 0, C_Step);
    a.ReadBack();
    benchmark::DoNotOptimize(a.Enters.data());
  }
}
BENCHMARK(BM_StepBareBullet)->Unit(benchmark::kMicrosecond);

void BM_StepBulletOnly(benchmark::State& state) {
  BareArena a;
  for (auto _ : state) {
    a.Walk();
    a.World.stepSimulation(C_Step, 0, C_Step);
  }
}
BENCHMARK(BM_StepBulletOnly)->Unit(benchmark::kMicrosecond);

void BM_200QueriesOnly(benchmark::State& state) {
  Arena a;
  for (auto _ : state) benchmark::DoNotOptimize(a.Queries());
}
BENCHMARK(BM_200QueriesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
