/*
 * Builds floors, capsule actors and balls on named layers, and gives the tests a fixture with
 * known gravity and a fresh layer matrix. The builders only set objects up; the scene moves when a
 * test calls Steps or runs whole frames. Floors and balls get no Rigidbody here, so they stay
 * static unless the test adds one.
 */
#pragma once
// Small scene builders shared by the physics tests.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestEnv.h"

namespace physicstest {

using namespace eng;

// Layers of the tests' own scenes; the engine names none of them.
constexpr int kActorLayer = 8;
constexpr int kFloorLayer = 9;
constexpr int kShotLayer = 10;
constexpr int kVolumeLayer = 11;

inline void NameTestLayers() {
  Layers::Define(kActorLayer, "Actor");
  Layers::Define(kFloorLayer, "Floor");
  Layers::Define(kShotLayer, "Shot");
  Layers::Define(kVolumeLayer, "Volume");
}

// Runs the physics step directly, without the rest of a frame. Tests that depend on frame work use
// dbtest::StepFrames instead.
inline void Steps(int n) {
  for (int i = 0; i < n; ++i) Physics::Simulate(Time::FixedDeltaTime());
}

inline GameObject* Floor(float y = 0, Vec3 size = {40, 1, 40}) {
  auto* go = GameObject::Create("Floor");
  go->SetLayer(kFloorLayer);
  // The argument y is the height of the top surface. With y = 0 and a thickness of 1 the centre
  // goes to -0.5.
  go->GetTransform()->SetPosition({0, y - size.y * 0.5f, 0});
  go->AddComponent<BoxCollider>()->Size = size;
  return go;
}

// An actor-sized upright capsule (radius 0.4, height 1.6) standing on y.
inline GameObject* Actor(const std::string& name, Vec3 feet, float mass = 1) {
  auto* go = GameObject::Create(name);
  go->SetLayer(kActorLayer);
  go->GetTransform()->SetPosition(feet);
  auto* cap = go->AddComponent<CapsuleCollider>();
  cap->Radius = 0.4f;
  cap->Height = 1.6f;
  // Half the height, which puts the object's origin at the feet.
  cap->Center = {0, 0.8f, 0};
  auto* rb = go->AddComponent<Rigidbody>();
  rb->Mass = mass;
  rb->Constraints = RigidbodyConstraints::FreezeRotation;
  return go;
}

inline GameObject* Ball(const std::string& name, Vec3 at, float radius, int layer = PhysicsLayers::C_Default) {
  auto* go = GameObject::Create(name);
  go->SetLayer(layer);
  go->GetTransform()->SetPosition(at);
  go->AddComponent<SphereCollider>()->Radius = radius;
  return go;
}

class PhysicsTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    // The matrix is static state that tests change, so it is reset on both sides of each test.
    PhysicsLayers::ResetMatrix();
    NameTestLayers();
    Physics::SetGravity({0, -9.81f, 0});
  }
  void TearDown() override {
    dbtest::EngineTest::TearDown();
    PhysicsLayers::ResetMatrix();
  }
};

}  // namespace physicstest
