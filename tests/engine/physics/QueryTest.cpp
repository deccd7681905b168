#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"

using namespace eng;
using namespace physicstest;

namespace {

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (auto* c : cs) out.push_back(c->GetGameObject()->Name());
  return out;
}

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, OverlapHonoursTheLayerMask) {
  Actor("duck", {0, 0, 0});
  auto* wall = GameObject::Create("wall");
  wall->GetTransform()->SetPosition({0.5f, 0.5f, 0});
  wall->AddComponent<BoxCollider>()->Size = {0.2f, 1, 1};  // Default layer, inside the same box
  Ball("bullet", {0, 0.8f, 0.3f}, 0.1f, kShotLayer);

  const uint32_t player = Layers::Mask("Actor");
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0.8f, 0}, {1, 1, 1}, Quat(1, 0, 0, 0), player)),
            std::vector<std::string>{"duck"});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.8f, 0}, 1, player)), std::vector<std::string>{"duck"});
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0.8f, 0}, {1, 1, 1})),
            (std::vector<std::string>{"duck", "wall", "bullet"}));
  EXPECT_TRUE(Physics::OverlapBox({0, 0.8f, 0}, {1, 1, 1}, Quat(1, 0, 0, 0), 0).empty());
  // Moving the duck to another layer hides it from Player queries at once.
  World::Find("duck")->SetLayer(PhysicsLayers::C_Default);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0.8f, 0}, 1, player).empty());
}

TEST_F(QueryTest, ResultsComeInTheOrderCollidersWereEnabled) {
  // Created far to near and then near to far: the order follows creation,
  // never distance or position.
  Ball("c", {2, 0, 0}, 0.5f);
  Ball("a", {-1, 0, 0}, 0.5f);
  Ball("b", {0, 0, 0}, 0.5f);
  EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {3, 1, 1})), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"c", "a", "b"}));
  // Re-enabling keeps a collider's place.
  auto* a = World::Find("a");
  a->SetActive(false);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"c", "b"}));
  a->SetActive(true);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(QueryTest, OverlapIsExactNotJustBounds) {
  // A sphere near a box corner: the bounds overlap, the shapes do not.
  auto* box = GameObject::Create("box");
  box->AddComponent<BoxCollider>()->Size = {2, 2, 2};
  EXPECT_TRUE(Physics::OverlapSphere({1.5f, 1.5f, 1.5f}, 0.8f).empty());
  EXPECT_EQ(Physics::OverlapSphere({1.4f, 0, 0}, 0.5f).size(), 1u);
  // A rotated query box reaches where the aligned one does not.
  Quat yaw45 = math::Euler({0, 45, 0});
  EXPECT_TRUE(Physics::OverlapBox({2, 0, 0}, {0.8f, 0.5f, 0.8f}).empty());
  EXPECT_EQ(Physics::OverlapBox({2, 0, 0}, {0.8f, 0.5f, 0.8f}, yaw45).size(), 1u);
  // Capsules: the rounded end, not the bounding box, decides.
  auto* cap = GameObject::Create("cap");
  cap->GetTransform()->SetPosition({10, 0, 0});
  auto* c = cap->AddComponent<CapsuleCollider>();
  c->Radius = 0.5f;
  c->Height = 2;
  EXPECT_TRUE(Physics::OverlapSphere({10.45f, 0.95f, 0.45f}, 0.05f).empty());
  EXPECT_EQ(Physics::OverlapSphere({10.45f, 0, 0}, 0.1f).size(), 1u);
}

TEST_F(QueryTest, DisabledAndDestroyedCollidersAreNotFound) {
  auto* a = Ball("a", {0, 0, 0}, 0.5f);
  auto* b = Ball("b", {0.2f, 0, 0}, 0.5f);
  auto* c = Ball("c", {0.4f, 0, 0}, 0.5f);
  a->GetComponent<SphereCollider>()->SetEnabled(false);
  World::Destroy(b);  // pending until the end of the frame
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), std::vector<std::string>{"c"});
  (void)c;
}

TEST_F(QueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
  auto* duck = Actor("duck", {0, 0, 0});
  duck->GetComponent<Rigidbody>()->UseGravity = false;
  EXPECT_EQ(Physics::OverlapSphere({5, 0.8f, 0}, 0.5f).size(), 0u);
  // Moved after a query in the same frame: seen after a sync, or from the
  // next frame on.
  duck->GetTransform()->SetPosition({5, 0, 0});
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::OverlapSphere({5, 0.8f, 0}, 0.5f).size(), 1u);
  dbtest::StepFrames(1);
  duck->GetTransform()->SetPosition({9, 0, 0});  // after the frame's step: the first query sees it
  EXPECT_EQ(Physics::OverlapSphere({9, 0.8f, 0}, 0.5f).size(), 1u);
  duck->GetTransform()->SetPosition({-5, 0, 0});  // same frame again: not yet
  EXPECT_EQ(Physics::OverlapSphere({-5, 0.8f, 0}, 0.5f).size(), 0u);
  dbtest::StepFrames(1);
  EXPECT_EQ(Physics::OverlapSphere({-5, 0.8f, 0}, 0.5f).size(), 1u);
  // Rigidbody teleports are seen at once.
  duck->GetComponent<Rigidbody>()->SetPosition({20, 0, 0});
  EXPECT_EQ(Physics::OverlapSphere({20, 0.8f, 0}, 0.5f).size(), 1u);
}

TEST_F(QueryTest, ScaleResizesShapes) {
  auto* go = Ball("big", {0, 0, 0}, 0.5f);
  go->GetTransform()->SetLocalScale({3, 1, 1});  // radius follows the largest axis
  Physics::SyncTransforms();
  EXPECT_EQ(Physics::OverlapSphere({1.4f, 0, 0}, 0.05f).size(), 1u);
  EXPECT_EQ(Physics::OverlapSphere({0, 1.4f, 0}, 0.05f).size(), 1u);
  EXPECT_EQ(Physics::OverlapSphere({1.6f, 0, 0}, 0.05f).size(), 0u);
}

struct ClosestCase {
  const char* Name;
  Vec3 Query;
  Vec3 Expected;
};

TEST_F(QueryTest, ClosestPointOnBoxSphereAndCapsule) {
  auto* box = GameObject::Create("box");
  box->GetTransform()->SetPosition({10, 0, 0});
  box->GetTransform()->SetRotation(math::Euler({0, 90, 0}));  // x and z swap roles
  auto* bc = box->AddComponent<BoxCollider>();
  bc->Size = {2, 2, 4};
  bc->Center = {0, 1, 0};
  const ClosestCase boxCases[] = {
      {"outside +x", {15, 1, 0}, {12, 1, 0}},      // the 4-long side lies along world x after the turn
      {"outside +z", {10, 1, 5}, {10, 1, 1}},
      {"corner", {20, 10, 20}, {12, 2, 1}},
      {"inside stays", {10.5f, 1.5f, 0.5f}, {10.5f, 1.5f, 0.5f}},
  };
  for (auto& c : boxCases) {
    Vec3 p = bc->ClosestPoint(c.Query);
    EXPECT_NEAR(glm::distance(p, c.Expected), 0, 1e-4f) << c.Name;
  }

  auto* ball = Ball("ball", {0, 2, 0}, 0.5f);
  ball->GetComponent<SphereCollider>()->Center = {0, 1, 0};
  auto* sc = ball->GetComponent<SphereCollider>();
  const ClosestCase sphereCases[] = {
      {"above", {0, 10, 0}, {0, 3.5f, 0}},
      {"side", {-4, 3, 0}, {-0.5f, 3, 0}},
      {"inside stays", {0.1f, 3.1f, 0}, {0.1f, 3.1f, 0}},
  };
  for (auto& c : sphereCases) EXPECT_NEAR(glm::distance(sc->ClosestPoint(c.Query), c.Expected), 0, 1e-4f) << c.Name;

  auto* actor = Actor("actor", {0, 0, 20});
  auto* cc = actor->GetComponent<CapsuleCollider>();
  const ClosestCase capsuleCases[] = {
      {"beside the middle", {3, 0.8f, 20}, {0.4f, 0.8f, 20}},
      {"below the feet", {0, -5, 20}, {0, 0, 20}},
      {"above the head", {0, 9, 20}, {0, 1.6f, 20}},
  };
  for (auto& c : capsuleCases) EXPECT_NEAR(glm::distance(cc->ClosestPoint(c.Query), c.Expected), 0, 1e-4f) << c.Name;
}

TEST_F(QueryTest, RaycastFindsTheNearestColliderInTheMask) {
  Floor();
  Ball("near", {0, 1, 3}, 0.5f);
  Ball("far", {0, 1, 6}, 0.5f, kActorLayer);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.Hit->GetGameObject()->Name(), "near");
  EXPECT_NEAR(hit.Distance, 2.5f, 1e-3f);
  EXPECT_NEAR(hit.Normal.z, -1, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 100, Layers::Mask("Actor")));
  EXPECT_EQ(hit.Hit->GetGameObject()->Name(), "far");
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 2));
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit));
  EXPECT_EQ(hit.Hit->GetGameObject()->Name(), "Floor");
  EXPECT_NEAR(hit.Point.y, 0, 1e-3f);
  // Starting inside a collider does not report it.
  ASSERT_TRUE(Physics::Raycast({0, 1, 3}, {0, 0, 1}, &hit));
  EXPECT_EQ(hit.Hit->GetGameObject()->Name(), "far");
}

}  // namespace
