/*
 * Steps the physics world by hand and compares bodies with values worked out for a fixed step of
 * 0.02 s. The tests push, move, freeze and teleport bodies, then read the result through both
 * Rigidbody and Transform, which must agree. Later tests cover bodies built from templates, the
 * cases in which a body is built again around a moved collider, and input that is not finite. One
 * test advances engine frames instead, to show that the engine's own loop takes the same steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Reflection.h"

using namespace eng;
using namespace physicstest;

namespace {

class BodyTest : public PhysicsTest {};

// Makes a ball without gravity or angular drag, so that its speed comes from what a test does to
// it.
GameObject* FreeBody(const std::string& name, Vec3 at, float mass) {
  auto* go = Ball(name, at, 0.25f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->Mass = mass;
  rb->UseGravity = false;
  rb->AngularDrag = 0;
  return go;
}

TEST_F(BodyTest, ImpulseDependsOnMassAccelerationDoesNot) {
  struct Case {
    ForceMode Mode;
    Vec3 Push;
    float LightSpeed, HeavySpeed;  // after one step, masses 1 and 4
  };
  // Mass divides only Impulse and Force: 8 / 4 = 2 for the heavy body's impulse, and 100 / 4 *
  // 0.02 = 0.5 for its force. Force and Acceleration also scale with the step, the other two do
  // not.
  const Case cases[] = {
      {ForceMode::Impulse, {8, 0, 0}, 8, 2},
      {ForceMode::VelocityChange, {8, 0, 0}, 8, 8},
      {ForceMode::Acceleration, {100, 0, 0}, 2, 2},  // 100 * 0.02
      {ForceMode::Force, {100, 0, 0}, 2, 0.5f},
  };
  for (auto& c : cases) {
    auto* light = FreeBody("light", {0, 0, 0}, 1)->GetComponent<Rigidbody>();
    // Placed 10 away along z while both move along x, so the two never touch.
    auto* heavy = FreeBody("heavy", {0, 0, 10}, 4)->GetComponent<Rigidbody>();
    light->AddForce(c.Push, c.Mode);
    heavy->AddForce(c.Push, c.Mode);
    Steps(1);
    EXPECT_NEAR(light->Velocity().x, c.LightSpeed, 1e-4f) << static_cast<int>(c.Mode);
    EXPECT_NEAR(heavy->Velocity().x, c.HeavySpeed, 1e-4f) << static_cast<int>(c.Mode);
    // Applied once: the next step keeps the speed (no drag, no gravity).
    Steps(1);
    EXPECT_NEAR(light->Velocity().x, c.LightSpeed, 1e-4f);
    // Two steps are 0.04 s. The speed gained in the first step already moves the body in that
    // step, so a speed of 8 gives 0.32.
    EXPECT_NEAR(light->Position().x, c.LightSpeed * 0.04f, 1e-3f);
    // Removed so that the next case's bodies do not start among these.
    World::DestroyImmediate(light->GetGameObject());
    World::DestroyImmediate(heavy->GetGameObject());
  }
}

TEST_F(BodyTest, KinematicMoveArrivesAtTheNextStepAndPushes) {
  Floor();
  auto* mover = Actor("mover", {0, 0, 0});
  auto* rb = mover->GetComponent<Rigidbody>();
  rb->IsKinematic = true;
  auto* box = Actor("victim", {1.2f, 0, 0});
  Steps(5);
  // This only sets a target; the body and its Transform get there during the next step, with a
  // speed that matches the distance.
  rb->MovePosition({0.3f, 0, 0});
  EXPECT_FLOAT_EQ(mover->GetTransform()->Position().x, 0);  // not before the step
  Steps(1);
  EXPECT_NEAR(mover->GetTransform()->Position().x, 0.3f, 1e-5f);
  EXPECT_NEAR(rb->Position().x, 0.3f, 1e-5f);
  EXPECT_NEAR(rb->Velocity().x, 15, 1e-3f);  // 0.3 in one 0.02 s step
  // No move: it stays put and reports no speed.
  Steps(1);
  EXPECT_NEAR(rb->Position().x, 0.3f, 1e-5f);
  EXPECT_LT(glm::dot(rb->Velocity(), rb->Velocity()), 1e-10f);
  // Walking into the victim pushes it away.
  for (int i = 0; i < 20; ++i) {
    rb->MovePosition(rb->Position() + Vec3(0.05f, 0, 0));
    Steps(1);
  }
  // The mover ends at 0.3 + 20 * 0.05 = 1.3, beyond the victim's start at 1.2, so the victim must
  // have been pushed along and not passed through.
  EXPECT_GT(box->GetTransform()->Position().x, 1.3f);
  EXPECT_GT(box->GetTransform()->Position().x - mover->GetTransform()->Position().x, 0.75f);
}

TEST_F(BodyTest, KnockBackCarriesABodyThatIsAlsoWalked) {
  Floor();
  auto* duck = Actor("duck", {0, 0, 0});
  auto* rb = duck->GetComponent<Rigidbody>();
  Steps(10);
  rb->AddForce({6, 3, 0}, ForceMode::Impulse);
  const float walk = 0.02f;  // per step along z
  float x0 = rb->Position().x;
  for (int i = 0; i < 10; ++i) {
    // The target starts from the current position, so its x keeps whatever the push has done so
    // far and only z gains the walk. A move that replaced the velocity would end the knock-back
    // here.
    rb->MovePosition(rb->Position() + Vec3(0, 0, walk));
    Steps(1);
  }
  // Ten steps are 0.2 s, so this asks for a mean speed above 4.
  EXPECT_GT(rb->Position().x - x0, 0.8f);            // the push still carries it
  EXPECT_NEAR(rb->Position().z, 10 * walk, 0.02f);  // while each step adds the walk
  EXPECT_GT(rb->Velocity().x, 1);
}

TEST_F(BodyTest, RestingBodiesReportZeroVelocityAndStayUpright) {
  Floor();
  auto* duck = Actor("duck", {0, 0.5f, 0});
  auto* rb = duck->GetComponent<Rigidbody>();
  rb->AddForce({3, 0, 2}, ForceMode::Impulse);  // slides, then friction stops it
  Steps(200);
  Vec3 v = rb->Velocity();
  // The squared speed is compared, so the limit is a speed of 1e-5: practically zero, not just
  // slow.
  EXPECT_LT(glm::dot(v, v), 1e-10f);
  Vec3 w = rb->AngularVelocity();
  EXPECT_LT(glm::dot(w, w), 1e-10f);
  EXPECT_NEAR(duck->GetTransform()->Position().y, 0, 0.05f);
  // Frozen rotation: still upright after the slide.
  EXPECT_NEAR(glm::dot(duck->GetTransform()->Up(), Vec3(0, 1, 0)), 1, 1e-4f);
}

TEST_F(BodyTest, FreezeRotationKeepsTiltedPushesUpright) {
  Floor();
  auto* duck = Actor("duck", {0, 0, 0});
  auto* rb = duck->GetComponent<Rigidbody>();
  // Only tilting is frozen; turning about y stays possible, which the last check relies on.
  rb->Constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
  Steps(5);
  rb->AddTorque({20, 0, 20}, ForceMode::Impulse);
  rb->AddTorque({0, 5, 0}, ForceMode::VelocityChange);  // yaw stays free
  Steps(5);
  EXPECT_NEAR(glm::dot(duck->GetTransform()->Up(), Vec3(0, 1, 0)), 1, 1e-4f);
  // Quat takes w first, so this is the identity, the rotation the duck started with.
  EXPECT_GT(math::Angle(duck->GetTransform()->Rotation(), Quat(1, 0, 0, 0)), 1.f);
}

TEST_F(BodyTest, TransformMovesByGameCodeMoveTheBody) {
  auto* duck = Actor("duck", {0, 0, 0});
  auto* rb = duck->GetComponent<Rigidbody>();
  rb->UseGravity = false;
  rb->SetVelocity({1, 0, 0});
  duck->GetTransform()->SetPosition({5, 2, 0});
  // The body reports the new place at once, without waiting for a step.
  EXPECT_NEAR(rb->Position().x, 5, 1e-6f);
  Steps(1);
  EXPECT_NEAR(duck->GetTransform()->Position().x, 5.02f, 1e-4f);  // teleported, velocity kept
  EXPECT_NEAR(duck->GetTransform()->Position().y, 2, 1e-4f);
  // The other direction: a position set on the body shows in the Transform before the next step.
  rb->SetPosition({-3, 2, 0});
  EXPECT_NEAR(duck->GetTransform()->Position().x, -3, 1e-6f);
  Steps(1);
  EXPECT_NEAR(duck->GetTransform()->Position().x, -2.98f, 1e-4f);
}

TEST_F(BodyTest, DragSlowsGravityAndKinematicFlagApply) {
  auto* a = FreeBody("a", {0, 0, 0}, 1)->GetComponent<Rigidbody>();
  a->Drag = 5;
  a->SetVelocity({10, 0, 0});
  Steps(1);
  // Drag divides the speed: 10 / 1.1 is about 9.09. Multiplying by 1 - 5 * 0.02 would give 9,
  // which the tolerance tells apart.
  EXPECT_NEAR(a->Velocity().x, 10 / (1 + 5 * 0.02f), 1e-3f);
  a->UseGravity = true;
  a->Drag = 0;
  a->SetVelocity({0, 0, 0});
  Steps(1);
  EXPECT_NEAR(a->Velocity().y, -9.81f * 0.02f, 1e-4f);
  a->IsKinematic = true;
  Steps(1);
  Vec3 p = a->Position();
  a->AddForce({0, 100, 0}, ForceMode::Impulse);  // ignored by a kinematic body
  Steps(3);
  EXPECT_NEAR(glm::distance(a->Position(), p), 0, 1e-6f);
  a->IsKinematic = false;
  Steps(1);
  // Shows too that the impulse was dropped and not saved up: an upward push of 100 would outweigh
  // one step of gravity.
  EXPECT_LT(a->Velocity().y, 0);  // falls again
}

TEST_F(BodyTest, BodyLeavingTheArenaFallsIntoTheAreaBelow) {
  // Counts entries and remembers the last collider, so the test can tell one entry from several
  // and see what came in.
  struct Counter : Component {
    int Enters = 0;
    Ref<Collider> Last;
    void OnTriggerEnter(Collider* other) override {
      ++Enters;
      Last = other;
    }
  };
  Floor(0, {10, 1, 10});
  auto* area = GameObject::Create("DieArea");
  area->SetLayer(kVolumeLayer);
  area->GetTransform()->SetPosition({0, -20, 0});
  auto* box = area->AddComponent<BoxCollider>();
  // Wide enough to catch the duck wherever it drifts; 4 high around y = -20, so its top is at -18.
  box->Size = {200, 4, 200};
  box->IsTrigger = true;
  auto* counter = area->AddComponent<Counter>();

  auto* duck = Actor("duck", {4, 0, 0});
  Steps(5);
  duck->GetComponent<Rigidbody>()->AddForce({8, 2, 0}, ForceMode::Impulse);
  int steps = 0;
  // The limit of 500 steps, 10 s, ends the loop even if the trigger never fires.
  while (counter->Enters == 0 && steps < 500) {
    Steps(1);
    ++steps;
  }
  ASSERT_EQ(counter->Enters, 1);
  // The trigger is handed the collider that entered, not its body or object.
  EXPECT_EQ(counter->Last.Get(), duck->GetComponent<CapsuleCollider>());
  EXPECT_LT(duck->GetTransform()->Position().y, -15);
}

TEST_F(BodyTest, EngineFixedStepDrivesPhysics) {
  auto* duck = Actor("duck", {0, 10, 0});
  float y0 = duck->GetTransform()->Position().y;
  dbtest::StepFrames(4);  // 4 frames of 1/40 s = 5 fixed steps
  float expected = 0;
  float v = 0;
  // Repeats the integrator: speed first, then position with the new speed. Five steps give about
  // 0.0589, while g * t * t / 2 gives 0.0491, a gap far above the tolerance.
  for (int i = 0; i < 5; ++i) {
    v -= 9.81f * 0.02f;
    expected += v * 0.02f;
  }
  EXPECT_NEAR(duck->GetTransform()->Position().y - y0, expected, 1e-3f);
}

TEST_F(BodyTest, TemplatesDeclareBodiesAndColliders) {
  Json node = Json::parse(R"({
    "name": "Duck", "layer": "Actor",
    "components": [
      {"type": "Rigidbody", "Mass": 3, "UseGravity": false, "Drag": 0.5, "Constraints": 80},
      {"type": "CapsuleCollider", "Radius": 0.3, "Height": 1.2, "Center": [0, 0.6, 0]}
    ],
    "children": [
      {"name": "Beak", "components": [{"type": "BoxCollider", "Size": [0.2, 0.1, 0.3], "Center": [0, 1, 0.3]}]},
      {"name": "Zone", "components": [{"type": "SphereCollider", "Radius": 2, "IsTrigger": true}]}
    ]})");
  auto proto = ObjectBuilder::BuildPrototype(node, "test");
  ASSERT_TRUE(proto && proto->Root());
  // The prototype itself is never simulated or found.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0.6f, 0}, 1).empty());
  auto* duck = World::Instantiate(proto->Root(), nullptr, {0, 0, 0}, Quat(1, 0, 0, 0));
  auto* rb = duck->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->Mass, 3);
  EXPECT_FALSE(rb->UseGravity);
  // The template gives Constraints as the plain number 80, which must read back as these two flags
  // together.
  EXPECT_EQ(rb->Constraints, RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  auto* cap = duck->GetComponent<CapsuleCollider>();
  ASSERT_NE(cap, nullptr);
  EXPECT_FLOAT_EQ(cap->Height, 1.2f);
  // The children's colliders ride on the root's body.
  auto* beak = duck->GetTransform()->Find("Beak")->GetGameObject()->GetComponent<BoxCollider>();
  auto* zone = duck->GetTransform()->Find("Zone")->GetGameObject()->GetComponent<SphereCollider>();
  EXPECT_EQ(beak->AttachedRigidbody(), rb);
  EXPECT_EQ(zone->AttachedRigidbody(), rb);
  EXPECT_TRUE(zone->IsTrigger);
  // The beak's box and the zone also reach into this sphere, but only the root names the Actor
  // layer, so the mask leaves one collider.
  EXPECT_EQ(Physics::OverlapSphere({0, 0.6f, 0}, 0.5f, Layers::Mask("Actor")).size(), 1u);
  rb->SetVelocity({1, 0, 0});
  Steps(10);
  EXPECT_NEAR(beak->GetBounds().Center().x, duck->GetTransform()->Position().x, 1e-4f);  // moved with the body
  // 0.2 s at speed 1 would be 0.2; the template's drag takes a little off.
  EXPECT_GT(duck->GetTransform()->Position().x, 0.15f);
  // Asked from far above, the nearest point lies on the top of the box: 1 + 0.1 / 2 = 1.05.
  EXPECT_NEAR(beak->ClosestPoint({duck->GetTransform()->Position().x, 5, 0.3f}).y, 1.05f, 1e-4f);
}

}  // namespace

namespace {

// A body is built again around its collider only when the collider really
// moved on it: writing the same pose again (which rounds on its way through
// the Transform) while the body turns leaves it alone, and a turn too small
// to count on its own still counts once it has added up.
TEST_F(BodyTest, ChildColliderRebuildsTheBodyOnlyWhenItMovedOnIt) {
  struct Case {
    const char* Name;
    // At 5e-5 a step, 50 steps add up to 0.0025: enough for at least one rebuild, but not for one
    // in every second step. At 0.01 each step counts by itself.
    float TurnPerStep;  // of the child on the body, radians
    int MinRebuilds, MaxRebuilds;
  };
  const int steps = 50;
  for (const Case& c : {Case{"same pose written again", 0, 0, 0}, Case{"slow drift", 5e-5f, 1, steps / 2},
                        Case{"turned each step", 0.01f, steps, steps}}) {
    SCOPED_TRACE(c.Name);
    auto* duck = GameObject::Create("duck");
    // Away from the origin and not round, so that going from local to world and back really does
    // round.
    duck->GetTransform()->SetPosition({13.7f, 0.2f, -21.3f});
    auto* rb = duck->AddComponent<Rigidbody>();
    rb->UseGravity = false;
    rb->Constraints = RigidbodyConstraints::FreezeRotation;
    auto* body = GameObject::Create("body", duck->GetTransform());
    body->GetTransform()->SetLocalPosition({0, 0.45f, 0.1f});
    body->GetTransform()->SetLocalRotation(glm::angleAxis(0.3f, glm::normalize(Vec3(1, 0, 1))));
    auto* cap = body->AddComponent<CapsuleCollider>();
    cap->Radius = 0.3f;
    cap->Height = 1.2f;
    // The first step builds the body, so that this build is not counted below.
    Steps(1);
    const uint64_t before = Physics::BodyRebuilds();
    for (int i = 1; i <= steps; ++i) {
      Transform* t = body->GetTransform();
      // Turning the root moves the child in the world but not on its body, so this alone must not
      // cause a rebuild.
      duck->GetTransform()->SetRotation(glm::angleAxis(0.37f * i, Vec3(0, 1, 0)));  // the walk turns the duck
      // Turns from the current local rotation, so small turns pile up from step to step.
      t->SetLocalRotation(glm::angleAxis(c.TurnPerStep, Vec3(1, 0, 0)) * t->LocalRotation());
      // Writing the world pose back changes the local one by rounding at most; treating that as a
      // move would rebuild the body on each step.
      t->SetRotation(t->Rotation());
      t->SetPosition(t->Position());
      Steps(1);
    }
    // The counter runs on across cases, so only the difference belongs to this one.
    const uint64_t rebuilds = Physics::BodyRebuilds() - before;
    EXPECT_GE(rebuilds, uint64_t(c.MinRebuilds));
    EXPECT_LE(rebuilds, uint64_t(c.MaxRebuilds));
    World::DestroyImmediate(duck);
  }
}

TEST_F(BodyTest, NonFiniteInputsAreRefusedAndTheWorldStaysSane) {
  LogCapture log;
  Floor();
  auto* duck = Actor("duck", {0, 0, 0});
  auto* rb = duck->GetComponent<Rigidbody>();
  Steps(5);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  rb->AddForce({nan, 0, 0}, ForceMode::Impulse);
  rb->SetVelocity({0, inf, 0});
  rb->MovePosition({nan, nan, nan});
  rb->SetPosition({inf, 0, 0});
  // This goes round the Rigidbody methods, so the bad pose has to be caught when the step reads
  // the Transform.
  duck->GetTransform()->SetPosition({nan, 0, 0});  // game code writes garbage
  auto* wall = GameObject::Create("wall");
  wall->GetTransform()->SetPosition({nan, 0, 0});
  wall->AddComponent<BoxCollider>();
  Steps(5);
  EXPECT_TRUE(log.ContainsError("Rigidbody on duck: ignored a non-finite force"));
  EXPECT_TRUE(log.ContainsError("Rigidbody on duck: non-finite Transform pose ignored"));
  // Reported once, although the wall keeps its bad pose for five steps.
  EXPECT_EQ(log.Count("Collider on wall: non-finite pose"), 1);
  Vec3 p = duck->GetTransform()->Position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  EXPECT_NEAR(p.x, 0, 1e-3f);
  // The sphere reaches down to y = 0.3, above the floor, so the one hit is the duck: it can still
  // be found, and the wall does not turn up in the query.
  EXPECT_EQ(Physics::OverlapSphere({0, 0.8f, 0}, 0.5f).size(), 1u);
  // Later good moves work again.
  rb->SetPosition({1, 0, 0});
  Steps(1);
  EXPECT_NEAR(duck->GetTransform()->Position().x, 1, 1e-3f);
}

}  // namespace
