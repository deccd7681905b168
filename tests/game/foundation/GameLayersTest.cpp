/*
 * Checks the game's physics layers: the number behind each name, the pairs that may touch, and the
 * effect on real colliders. GameLayers::Install sets up the pair matrix, which is shared by the
 * whole process, so the tests install it before relying on it and TearDown installs it again. The
 * last test gathers trigger callbacks in a global list and compares them with the pairs expected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/foundation/GameLayers.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
using game::GameLayers;

std::vector<std::string> g_enters;

class EnterLog : public Component {
 public:
  void OnTriggerEnter(Collider* other) override { g_enters.push_back(Name() + ">" + other->Name()); }
};
DB_REGISTER_COMPONENT(EnterLog);

class GameLayersTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    // The list is global, so entries from an earlier test would otherwise show up in this one.
    g_enters.clear();
  }
  void TearDown() override {
    GameLayers::Install();
    dbtest::EngineTest::TearDown();
  }
  GameObject* Ball(const std::string& name, Vec3 at, int layer, bool trigger) {
    auto* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(at);
    auto* c = go->AddComponent<SphereCollider>();
    c->Radius = 0.3f;
    c->IsTrigger = trigger;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->IsKinematic = true;
    go->AddComponent<EnterLog>();
    return go;
  }
};

TEST_F(GameLayersTest, LayersAreNamedBeforeAnyFileIsRead) {
  struct Case {
    const char* Name;
    int Layer;
  };
  for (Case c : {Case{"Default", 0}, Case{"UI", 5}, Case{"Player", 8}, Case{"Ground", 9}, Case{"Bullet", 10},
                 Case{"Trigger", 11}})
    EXPECT_EQ(Layers::NameToLayer(c.Name), c.Layer) << c.Name;
}

TEST_F(GameLayersTest, OnlyThePlannedPairsAreApart) {
  struct Case {
    int A, B;
    bool Touch;
  };
  const int P = GameLayers::C_Player, G = GameLayers::C_Ground, B = GameLayers::C_Bullet, T = GameLayers::C_Trigger,
            D = GameLayers::C_Default;
  PhysicsLayers::ResetMatrix();  // a test elsewhere may have changed it
  GameLayers::Install();
  for (Case c : {Case{P, P, true}, Case{P, G, true}, Case{P, B, true}, Case{P, T, true}, Case{B, G, true},
                 Case{D, B, true}, Case{B, B, false}, Case{B, T, false}, Case{T, T, false}, Case{T, G, false}}) {
    // Each pair is asked both ways round, since the matrix has to be symmetric.
    EXPECT_EQ(PhysicsLayers::Collide(c.A, c.B), c.Touch) << c.A << "/" << c.B;
    EXPECT_EQ(PhysicsLayers::Collide(c.B, c.A), c.Touch) << c.B << "/" << c.A;
  }
}

TEST_F(GameLayersTest, ABulletPassesAnotherBulletButHitsAnActor) {
  GameLayers::Install();
  // All three balls overlap, because two radii of 0.3 reach 0.6: the shots are 0.2 apart, the duck
  // is 0.3 from "shot" and about 0.36 from "other". Distance therefore can't explain a missing
  // pair; the layers do.
  Ball("shot", {0, 0, 0}, GameLayers::C_Bullet, true);
  Ball("other", {0.2f, 0, 0}, GameLayers::C_Bullet, true);
  Ball("duck", {0, 0.3f, 0}, GameLayers::C_Player, false);
  for (int i = 0; i < 3; ++i) Physics::Simulate(Time::FixedDeltaTime());
  // Sorted because the order in which the callbacks arrive is not under test. Each touching pair
  // gives two entries, one from either side.
  std::sort(g_enters.begin(), g_enters.end());
  EXPECT_EQ(g_enters, (std::vector<std::string>{"duck>other", "duck>shot", "other>duck", "shot>duck"}));
}

}  // namespace
