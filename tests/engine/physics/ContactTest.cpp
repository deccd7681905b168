#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collision.h"

using namespace eng;
using namespace physicstest;

namespace {

std::vector<std::string> g_log;

// Logs every contact callback as "<object>.<hook>(<other object>)".
class ContactLog : public Component {
 public:
  std::string Tag;
  bool DestroyOtherOnEnter = false;
  void OnTriggerEnter(Collider* other) override {
    g_log.push_back(Tag + ".enter(" + other->GetGameObject()->Name() + ")");
    if (DestroyOtherOnEnter) World::Destroy(other->GetGameObject());
  }
  void OnTriggerExit(Collider* other) override { g_log.push_back(Tag + ".exit(" + other->GetGameObject()->Name() + ")"); }
  void OnCollisionEnter(const Collision& c) override {
    g_log.push_back(Tag + ".hit(" + c.OtherObject->Name() + ")");
    LastCollision = c;
    if (DestroyOtherOnEnter) World::Destroy(c.OtherObject);
  }
  Collision LastCollision;
};

ContactLog* Log(GameObject* go, const std::string& tag) {
  auto* l = go->AddComponent<ContactLog>();
  l->Tag = tag;
  return l;
}

int Count(const std::string& entry) {
  int n = 0;
  for (auto& e : g_log) n += e == entry;
  return n;
}

class ContactTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    g_log.clear();
  }
};

GameObject* TriggerZone(Vec3 at, float size) {
  auto* go = GameObject::Create("zone");
  go->SetLayer(kVolumeLayer);
  go->GetTransform()->SetPosition(at);
  auto* b = go->AddComponent<BoxCollider>();
  b->Size = Vec3(size);
  b->IsTrigger = true;
  return go;
}

TEST_F(ContactTest, TriggerEntersOncePerContactAndExitsOnLeaving) {
  auto* zone = TriggerZone({0, 0, 0}, 2);
  Log(zone, "zone");
  auto* duck = Actor("duck", {-3, -0.8f, 0});
  auto* rb = duck->GetComponent<Rigidbody>();
  rb->IsKinematic = true;
  Log(duck, "duck");
  Steps(2);
  EXPECT_TRUE(g_log.empty());
  // Walk through the zone in small steps.
  for (int i = 0; i < 60; ++i) {
    rb->MovePosition(rb->Position() + Vec3(0.1f, 0, 0));
    Steps(1);
    if (i == 25) {
      EXPECT_EQ(g_log, (std::vector<std::string>{"zone.enter(duck)", "duck.enter(zone)"}));
    }
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"zone.enter(duck)", "duck.enter(zone)", "zone.exit(duck)",
                                             "duck.exit(zone)"}));
  // Coming back is a new contact.
  duck->GetTransform()->SetPosition({0, -0.8f, 0});
  Steps(3);
  EXPECT_EQ(Count("zone.enter(duck)"), 2);
}

TEST_F(ContactTest, StaticPairsAndIgnoredLayersGetNoCallbacks) {
  auto* zone = TriggerZone({0, 0, 0}, 2);
  Log(zone, "zone");
  Ball("rock", {0, 0, 0}, 0.5f);  // static collider inside a static trigger
  auto* duck = Actor("duck", {0, -0.8f, 0});
  duck->GetComponent<Rigidbody>()->UseGravity = false;
  PhysicsLayers::IgnoreLayerCollision(kVolumeLayer, kActorLayer);
  Steps(3);
  EXPECT_TRUE(g_log.empty());
  PhysicsLayers::IgnoreLayerCollision(kVolumeLayer, kActorLayer, false);
  Steps(1);
  EXPECT_EQ(g_log, std::vector<std::string>{"zone.enter(duck)"});
}

TEST_F(ContactTest, CallbackMayDestroyTheOtherObject) {
  auto* zone = TriggerZone({0, 0, 0}, 4);
  Log(zone, "zone")->DestroyOtherOnEnter = true;
  auto* a = Actor("a", {0, -0.8f, 0});
  auto* b = Actor("b", {0.5f, -0.8f, 0});
  for (auto* go : {a, b}) go->GetComponent<Rigidbody>()->UseGravity = false;
  Log(a, "a");
  Log(b, "b");
  Ref<GameObject> ra(a), rb(b);
  // Both overlap the zone in the same step; the zone destroys each as it
  // enters, so neither hears of the zone afterwards.
  dbtest::StepFrames(1);
  EXPECT_EQ(Count("zone.enter(a)"), 1);
  EXPECT_EQ(Count("zone.enter(b)"), 1);
  EXPECT_EQ(Count("a.enter(zone)"), 0);
  EXPECT_EQ(Count("b.enter(zone)"), 0);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  // a and b also touched each other (solid contact): no callback may name a
  // destroyed object.
  for (auto& e : g_log) EXPECT_EQ(e.rfind("zone.", 0), 0u) << e;
  dbtest::StepFrames(3);
  EXPECT_EQ(g_log.size(), 2u);
}

TEST_F(ContactTest, ImmediateDestroyInsideACallbackIsSafe) {
  struct Killer : Component {
    void OnTriggerEnter(Collider* other) override { World::DestroyImmediate(other->GetGameObject()); }
  };
  auto* zone = TriggerZone({0, 0, 0}, 4);
  zone->AddComponent<Killer>();
  Log(zone, "zone");
  for (int i = 0; i < 3; ++i) {
    auto* d = Actor("d" + std::to_string(i), {0.3f * i, -0.8f, 0});
    d->GetComponent<Rigidbody>()->UseGravity = false;
    Log(d, "d");
  }
  Steps(1);
  // Killer runs first on the zone: the log component of the zone never hears
  // of a destroyed duck, and the ducks' own logs are gone with them.
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 5).size(), 1u);
  Steps(2);
}

TEST_F(ContactTest, BulletSizedTriggerPassesThroughAnActor) {
  auto* duck = Actor("duck", {0, 0, 0});
  duck->GetComponent<Rigidbody>()->UseGravity = false;
  Log(duck, "duck");
  auto* bullet = Ball("bullet", {-3, 0.8f, 0}, 0.1f, kShotLayer);
  bullet->GetComponent<SphereCollider>()->IsTrigger = true;
  auto* brb = bullet->AddComponent<Rigidbody>();
  brb->IsKinematic = true;
  Log(bullet, "bullet");
  // 15 units per second, placed each step like a flying bullet on its curve:
  // 0.3 per step, so some steps have the 0.2-wide ball clear of the body on
  // both sides of it.
  for (int i = 0; i < 20; ++i) {
    bullet->GetTransform()->SetPosition({-3 + 0.3f * (i + 1), 0.8f, 0});
    Steps(1);
  }
  EXPECT_EQ(Count("bullet.enter(duck)"), 1);
  EXPECT_EQ(Count("duck.enter(bullet)"), 1);
  EXPECT_EQ(Count("bullet.exit(duck)"), 1);
  EXPECT_GT(bullet->GetTransform()->Position().x, 2.9f);  // not stopped
  Vec3 p = duck->GetTransform()->Position();
  EXPECT_NEAR(glm::length(p), 0, 1e-5f);  // not pushed
}

TEST_F(ContactTest, FastTriggerIsSweptBetweenSteps) {
  auto* duck = Actor("duck", {0, 0, 0});
  duck->GetComponent<Rigidbody>()->UseGravity = false;
  auto* bullet = Ball("bullet", {-2, 0.8f, 0}, 0.1f, kShotLayer);
  bullet->GetComponent<SphereCollider>()->IsTrigger = true;
  bullet->AddComponent<Rigidbody>()->IsKinematic = true;
  Log(bullet, "bullet");
  Steps(1);
  bullet->GetTransform()->SetPosition({2, 0.8f, 0});  // jumps clean over the body
  Steps(1);
  EXPECT_EQ(Count("bullet.enter(duck)"), 1);
}

TEST_F(ContactTest, CollisionEnterOnceWithContactDetails) {
  Floor();
  auto* ball = Ball("ball", {0, 2, 0}, 0.25f);
  ball->AddComponent<Rigidbody>()->Mass = 2;
  auto* log = Log(ball, "ball");
  Steps(100);
  EXPECT_EQ(g_log, std::vector<std::string>{"ball.hit(Floor)"});
  const Collision& c = log->LastCollision;
  EXPECT_EQ(c.Self, ball->GetComponent<SphereCollider>());
  EXPECT_EQ(c.OtherRigidbody, nullptr);
  ASSERT_FALSE(c.Contacts.empty());
  EXPECT_NEAR(c.Contacts[0].Normal.y, 1, 1e-3f);  // from the floor towards the ball
  EXPECT_NEAR(c.Contacts[0].Point.y, 0, 0.05f);
  EXPECT_GT(c.RelativeVelocity.y, 5);  // the floor rushes up at the falling ball
  EXPECT_GT(c.Impulse.y, 0);
}

TEST_F(ContactTest, ChildCollidersReportToTheirObjectAndTheBodysObject) {
  auto* zone = TriggerZone({0, 0, 0}, 2);
  Log(zone, "zone");
  auto* root = GameObject::Create("root");
  root->GetTransform()->SetPosition({0, 5, 0});
  root->AddComponent<Rigidbody>()->UseGravity = false;
  Log(root, "root");
  auto* child = GameObject::Create("child", root->GetTransform());
  child->GetTransform()->SetLocalPosition({0, 0, 0});
  child->AddComponent<SphereCollider>()->Radius = 0.3f;
  Log(child, "child");
  Steps(1);
  root->GetTransform()->SetPosition({0, 0, 0});
  Steps(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"zone.enter(child)", "child.enter(zone)", "root.enter(zone)"}));
}

// The body's bounds follow whichever of its colliders moves, not only the
// last one: a ball beside the first collider's new place is hit there.
TEST_F(ContactTest, ABodysFirstColliderMovingCarriesTheBodysBounds) {
  auto* root = GameObject::Create("root");
  root->AddComponent<Rigidbody>()->IsKinematic = true;
  GameObject* parts[2];
  for (int i = 0; i < 2; ++i) {
    parts[i] = GameObject::Create(i == 0 ? "first" : "second", root->GetTransform());
    parts[i]->GetTransform()->SetLocalPosition({0.5f * i, 0, 0});
    parts[i]->AddComponent<BoxCollider>()->Size = Vec3(0.4f);
  }
  auto* ball = Ball("ball", {4, 0, 0}, 0.25f);
  ball->AddComponent<Rigidbody>()->UseGravity = false;
  Log(ball, "ball");
  Steps(2);
  EXPECT_TRUE(g_log.empty());
  parts[0]->GetTransform()->SetLocalPosition({3.6f, 0, 0});  // overlaps the ball
  Steps(2);
  EXPECT_EQ(g_log, std::vector<std::string>{"ball.hit(first)"});
}

// Triggers are tested where bodies end the step, not where they began it:
// a body moved into a zone hears of it in that same step, whether its
// collider sits on the body's own root object, on a body that has a parent,
// or on a child object of the body.
TEST_F(ContactTest, TriggerSeesWhereTheBodyEndsTheStep) {
  enum class Setup { RootBody, ParentedBody, ChildCollider };
  for (Setup setup : {Setup::RootBody, Setup::ParentedBody, Setup::ChildCollider}) {
    SCOPED_TRACE(static_cast<int>(setup));
    g_log.clear();
    auto* zone = TriggerZone({0, 0, 0}, 2);
    Log(zone, "zone");
    GameObject* holder = setup == Setup::ParentedBody ? GameObject::Create("holder") : nullptr;
    auto* body = GameObject::Create("body", holder ? holder->GetTransform() : nullptr);
    body->GetTransform()->SetPosition({-6, 0, 0});
    auto* rb = body->AddComponent<Rigidbody>();
    rb->IsKinematic = true;
    GameObject* shape = body;
    if (setup == Setup::ChildCollider) shape = GameObject::Create("part", body->GetTransform());
    shape->AddComponent<SphereCollider>()->Radius = 0.3f;
    Steps(2);
    rb->MovePosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Count("zone.enter(" + shape->Name() + ")"), 1);
    World::DestroyImmediate(holder ? holder : body);
    World::DestroyImmediate(zone);
  }
}

TEST_F(ContactTest, DisabledComponentsHearNothing) {
  auto* zone = TriggerZone({0, 0, 0}, 2);
  Log(zone, "zone")->SetEnabled(false);
  auto* duck = Actor("duck", {0, -0.8f, 0});
  duck->GetComponent<Rigidbody>()->UseGravity = false;
  Steps(2);
  EXPECT_TRUE(g_log.empty());
}

}  // namespace

namespace {

TEST_F(ContactTest, TheMatrixDecidesWhatStopsWhat) {
  Floor();
  auto* ball = Ball("ball", {0, 1, 0}, 0.25f, kShotLayer);
  ball->AddComponent<Rigidbody>();
  Log(ball, "ball");
  PhysicsLayers::IgnoreLayerCollision(kShotLayer, kFloorLayer);
  Steps(60);
  EXPECT_LT(ball->GetTransform()->Position().y, -1);  // fell through
  EXPECT_TRUE(g_log.empty());
  PhysicsLayers::IgnoreLayerCollision(kShotLayer, kFloorLayer, false);
  Floor(-20);
  Steps(150);
  EXPECT_NEAR(ball->GetTransform()->Position().y, -19.75f, 0.05f);  // rests on the lower floor
  EXPECT_EQ(g_log, std::vector<std::string>{"ball.hit(Floor)"});
}

// Past 2^24 matrix changes a float no longer tells two revisions apart.
TEST_F(ContactTest, AMatrixChangeIsSeenAfterMillionsOfChanges) {
  Floor();
  auto* ball = Ball("ball", {0, 1, 0}, 0.25f, kShotLayer);
  ball->AddComponent<Rigidbody>();
  PhysicsLayers::IgnoreLayerCollision(kShotLayer, kFloorLayer);
  const uint32_t even = (PhysicsLayers::Revision() | 0xffffffu) + 1;  // the next multiple of 2^24
  while (PhysicsLayers::Revision() < even) PhysicsLayers::IgnoreLayerCollision(kShotLayer, kFloorLayer);
  Steps(1);
  PhysicsLayers::IgnoreLayerCollision(kShotLayer, kFloorLayer, false);  // one past 2^24
  Steps(60);
  EXPECT_NEAR(ball->GetTransform()->Position().y, 0.25f, 0.05f);  // rests on the floor
}

TEST_F(ContactTest, BodiesBumpingTellBothSides) {
  Floor();
  auto* a = Actor("a", {0, 0, 0});
  auto* b = Actor("b", {2, 0, 0});
  Log(a, "a");
  Log(b, "b");
  Steps(5);
  g_log.clear();
  a->GetComponent<Rigidbody>()->AddForce({6, 0, 0}, ForceMode::VelocityChange);
  Steps(30);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.hit(b)", "b.hit(a)"}));
  EXPECT_GT(b->GetTransform()->Position().x, 2.1f);  // pushed along
  auto& hitB = b->GetComponent<ContactLog>()->LastCollision;
  EXPECT_EQ(hitB.OtherRigidbody, a->GetComponent<Rigidbody>());
  EXPECT_GT(hitB.Impulse.x, 0);             // b was pushed towards +x
  EXPECT_GT(hitB.RelativeVelocity.x, 1);  // a's velocity minus b's: a came in along +x
  ASSERT_FALSE(hitB.Contacts.empty());
  EXPECT_GT(hitB.Contacts[0].Normal.x, 0.9f);  // from a towards b
  auto& hitA = a->GetComponent<ContactLog>()->LastCollision;
  EXPECT_LT(hitA.Impulse.x, 0);
  ASSERT_FALSE(hitA.Contacts.empty());
  EXPECT_LT(hitA.Contacts[0].Normal.x, -0.9f);
}

}  // namespace
