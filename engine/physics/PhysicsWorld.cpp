#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"

namespace eng::physics_detail {
namespace {

constexpr float C_RestSpeedSq = 1e-6f;      // below this a body is at rest
constexpr float C_ContactDistance = 0.01f;  // manifold points closer than this touch
constexpr float C_ChildPairTolerance = 0.02f;
constexpr float C_MaxSweep = 10.f;  // a trigger moving further in one step was teleported
constexpr int C_MaxSweepSamples = 16;
constexpr int C_ManifoldPool = 512;

int ClampLayer(int l) { return (l >= 0 && l < 32) ? l : 0; }

// Builds the Bullet mask from the layer matrix: a layer that ignores only layer 3 gets every bit
// but bit 3. Bullet keeps the mask it was given at insertion, so a matrix change needs a ReAdd.
int CollideMask(int layer) {
  int mask = 0;
  for (int m = 0; m < 32; ++m)
    if (PhysicsLayers::Collide(layer, m)) mask |= 1 << m;
  return mask;
}

// Layer matrix plus "one side must be simulated": static and kinematic
// objects never make solid contacts with each other.
struct LayerFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // Objects without solid colliders are added with group 0 and mask 0, so they fail here against
    // everything.
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* f0 = o0 ? static_cast<FilterInfo*>(o0->getUserPointer()) : nullptr;
    auto* f1 = o1 ? static_cast<FilterInfo*>(o1->getUserPointer()) : nullptr;
    if (!f0 || !f1) return true;
    if (!f0->Dynamic && !f1->Dynamic) return false;
    return PhysicsLayers::Collide(f0->Layer, f1->Layer);
  }
};

// A child collider counts as moved on its body past 0.1 mm or 2e-4 rad, far
// above the float rounding of working its pose out again (a few 1e-7) and
// far below what a contact notices (1 cm). Rotations compare the chord
// between the quaternions (about half the angle), which keeps its digits
// where 1 - dot (an eighth of the angle squared) would have none left.
constexpr float C_ChildShiftSq = 1e-8f;  // (1e-4 m)^2
constexpr float C_ChildTurnSq = 1e-8f;   // (1e-4)^2: the chord of 2e-4 rad

// a: the child's pose now; b: the pose the body was built with, and
// bRotation its rotation kept with it, so slow drift adds up.
bool RelMoved(const btTransform& a, const btTransform& b, const btQuaternion& bRotation) {
  if ((a.getOrigin() - b.getOrigin()).length2() > C_ChildShiftSq) return true;
  const btQuaternion q = a.getRotation();
  const btQuaternion chord = q.dot(bRotation) < 0 ? q + bRotation : q - bRotation;  // q and -q turn alike
  return chord.length2() > C_ChildTurnSq;
}

btTransform PoseOf(const Transform* tf) { return btTransform(ToBt(tf->Rotation()), ToBt(tf->Position())); }

ColliderData& D(const Collider* c) { return PhysicsWorld::Data(c); }
BodyData& B(const Rigidbody* rb) { return PhysicsWorld::Data(rb); }

uint64_t g_nextOrder = 0;  // Collider and Rigidbody orders, from 1

// Subscribed during static initialization. Until a collider or body is registered there is no
// Bullet world, and Step returns at once.
const Subscription g_hook =
    Engine::FixedStepHook().Subscribe([](float dt) { PhysicsWorld::Get().Step(dt); });

}  // namespace

// Contact found in a step, with what the first side is told.
struct PendingCollision {
  // The orders of A and B, lower one first; A is the collider with the lower order.
  PairKey Key;
  Collider* A = nullptr;
  Collider* B = nullptr;
  Vec3 RelativeVelocityOfB{0};  // B's velocity minus A's, before the step
  Vec3 ImpulseOnA{0};
  std::vector<ContactPoint> ContactsForA;  // normals point from B towards A
};

// Null counts as dying. The parents are checked too, because a pending destroy on an ancestor
// takes this object with it.
bool IsDying(const Component* c) {
  if (!c || c->IsPendingDestroy()) return true;
  for (const Transform* t = c->GetTransform(); t; t = t->Parent())
    if (t->GetGameObject()->IsPendingDestroy()) return true;
  return false;
}

// Tells whether two shapes are at most tolerance apart. Two spheres of radius 0.5 with centres
// 1.01 apart have cores 1.01 apart and margins adding up to 1, so they overlap with a tolerance of
// 0.02 but not with 0.
bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                   float tolerance) {
  btGjkEpaSolver2::sResults r;
  btVector3 guess = tb.getOrigin() - ta.getOrigin();
  // The solver needs a direction to start from, which two shapes with the same origin do not give.
  if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
  // The solver measures the shapes' cores; spheres and capsules are a core
  // wrapped in their margin.
  if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r))
    return r.distance <= a->getMargin() + b->getMargin() + tolerance;
  return true;  // the cores intersect (a degenerate failure also lands here)
}

PhysicsWorld& PhysicsWorld::Get() {
  // Never freed: colliders may unregister during static destruction.
  static PhysicsWorld* w = new PhysicsWorld();
  return *w;
}


void PhysicsWorld::CreateWorld() {
  if (_world) return;
  // Bullet's default pools hold 4096 contact manifolds and 4096 pair
  // algorithms (4.4 MB) up front; a fight touches a few hundred, and past
  // the pools Bullet allocates each one on its own.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = C_ManifoldPool;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = C_ManifoldPool;
  _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
  _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                     _config.get());
  _world->setGravity(ToBt(Gravity));
  _worldGravity = Gravity;
  _filter = std::make_unique<LayerFilter>();
  _world->getPairCache()->setOverlapFilterCallback(_filter.get());
}

// A fresh Bullet world for each populated period: its internal caches then
// never carry history from an earlier scene, so runs repeat exactly.
void PhysicsWorld::DestroyWorldIfEmpty() {
  // While a step or its callbacks run the world has to stay, even if the last object goes; Step
  // calls this again when it is done.
  if (_stepping || !_colliders.empty() || !_bodies.empty() || !_world) return;
  // The world goes first, because it still uses the filter, solver, broadphase and dispatcher
  // while it is torn down.
  _world.reset();
  _filter.reset();
  _solver.reset();
  _broadphase.reset();
  _dispatcher.reset();
  _config.reset();
  _triggerPairs.clear();
  _collisionPairs.clear();
  _retired.clear();
}

int PhysicsWorld::BulletObjectCount() const { return _world ? _world->getNumCollisionObjects() : 0; }

bool PhysicsWorld::Usable(const Collider* c) const {
  return c && c->_data->Registered && c->Enabled() && c->GetGameObject()->ActiveInHierarchy() && !IsDying(c);
}

// ---------------------------------------------------------------- registry

void PhysicsWorld::AddCollider(Collider* c) {
  auto& d = D(c);
  if (d.Registered || c->GetGameObject()->IsPrototype()) return;
  if (c->_order == 0) c->_order = ++g_nextOrder;
  CreateWorld();
  d.Registered = true;
  d.Tf = c->GetTransform();
  d.HasPrev = false;
  _queryDirty = true;
  auto it = std::lower_bound(_colliders.begin(), _colliders.end(), c,
                             [](const Collider* x, const Collider* y) { return x->_order < y->_order; });
  _colliders.insert(it, c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  auto& d = D(c);
  if (!d.Registered) return;
  d.Registered = false;
  _queryDirty = true;
  // Must come before the compound is rebuilt below, since RebuildCompound walks this list to
  // collect the children.
  _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), c), _colliders.end());
  if (d.StaticObject) {
    RemoveFromWorld(d.StaticObject.get(), false);
    d.StaticObject.reset();
  }
  Rigidbody* rb = d.Body;
  d.Body = nullptr;
  if (rb && d.InCompound) {
    // The compound points at this collider's shape: rebuild it now.
    d.InCompound = false;
    RebuildCompound(rb);
    // RebuildCompound leaves the body outside the world; this call puts it back.
    ApplyBodySettings(rb, Time::FixedDeltaTime());
  }
  d.InCompound = false;
  d.HasPrev = false;
  // The pairs vanish without an exit event. If the collider is registered again and still
  // overlaps, it enters anew.
  DropPairs(c->_order);
  DestroyWorldIfEmpty();
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  auto& b = B(rb);
  if (b.Registered || rb->GetGameObject()->IsPrototype()) return;
  if (rb->_order == 0) rb->_order = ++g_nextOrder;
  CreateWorld();
  b.Registered = true;
  b.Tf = rb->GetTransform();
  auto it = std::lower_bound(_bodies.begin(), _bodies.end(), rb,
                             [](const Rigidbody* x, const Rigidbody* y) { return x->_order < y->_order; });
  _bodies.insert(it, rb);
  EnsureBody(rb);
  b.ShapeDirty = true;
  ApplyBodySettings(rb, Time::FixedDeltaTime());
}

// Creates the Bullet body on first use and returns it; BodyData keeps ownership. The mass given
// here is provisional, as ApplyBodySettings sets mass and inertia.
btRigidBody* PhysicsWorld::EnsureBody(Rigidbody* rb) {
  auto& b = B(rb);
  if (b.Body) return b.Body.get();
  btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->Mass, 1e-4f), nullptr, &b.Empty);
  b.Body = std::make_unique<btRigidBody>(info);
  // Collision filtering and contact gathering find their way back from Bullet's object through
  // this pointer.
  b.Body->setUserPointer(&b.Filter);
  // Otherwise the world would overwrite the body's own gravity, which ApplyBodySettings sets to
  // zero for bodies that do not use it.
  b.Body->setFlags(b.Body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  btTransform t = PoseOf(rb->GetTransform());
  b.Body->setWorldTransform(t);
  b.Body->setInterpolationWorldTransform(t);
  b.SyncedPos = rb->GetTransform()->Position();
  b.SyncedRot = rb->GetTransform()->Rotation();
  b.Synced = true;
  b.Filter.Body = &b;
  return b.Body.get();
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  auto& b = B(rb);
  if (!b.Registered) return;
  b.Registered = false;
  _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), rb), _bodies.end());
  if (b.Body && b.InWorld) RemoveFromWorld(b.Body.get(), true);
  b.InWorld = false;
  for (Collider* c : _colliders) {
    auto& d = D(c);
    if (d.Body == rb) {
      d.Body = nullptr;
      d.InCompound = false;
    }
  }
  b.Body.reset();
  b.Compound.reset();
  b.Children.clear();
  b.ChildPoses.clear();
  b.ChildRotations.clear();
  b.PendingPos.reset();
  b.PendingRot.reset();
  b.AppliedMass = -1;
  b.Layer = -1;
  DestroyWorldIfEmpty();
}

void PhysicsWorld::RemoveFromWorld(btCollisionObject* o, bool isBody) {
  if (!_world || !o) return;
  if (isBody) _world->removeRigidBody(static_cast<btRigidBody*>(o));
  else _world->removeCollisionObject(o);
}

void PhysicsWorld::ReAdd(btCollisionObject* o, bool isBody, int layer, bool hasSolid) {
  if (!_world) return;
  // Bullet takes group and mask only when an object is inserted, and the removal also discards its
  // cached pairs, so the filter is asked again for each of them.
  RemoveFromWorld(o, isBody);
  // One bit per layer: layer 5 gives group 32. Without solid colliders both values are 0 and
  // nothing collides.
  int group = hasSolid ? (1 << layer) : 0;
  int mask = hasSolid ? CollideMask(layer) : 0;
  if (isBody) _world->addRigidBody(static_cast<btRigidBody*>(o), group, mask);
  else _world->addCollisionObject(o, group, mask);
  // Has to follow the insertion, since Bullet puts static bodies to sleep when they are added. It
  // also passes over sleeping kinematic bodies when it derives their velocity.
  o->forceActivationState(DISABLE_DEACTIVATION);
}

// Returns null once the collider has been unregistered, which lets Dispatch drop events for it.
Collider* PhysicsWorld::FindByOrder(uint64_t order) const {
  auto it = std::lower_bound(_colliders.begin(), _colliders.end(), order,
                             [](const Collider* x, uint64_t o) { return x->_order < o; });
  return (it != _colliders.end() && (*it)->_order == order) ? *it : nullptr;
}

void PhysicsWorld::DropPairs(uint64_t order) {
  for (auto* list : {&_triggerPairs, &_collisionPairs})
    std::erase_if(*list, [order](const PairKey& k) { return k.A == order || k.B == order; });
}

// ---------------------------------------------------------------- shapes

const std::vector<PhysicsWorld::QueryEntry>& PhysicsWorld::QuerySnapshot() {
  uint64_t frame = Time::FrameCount();
  if (_queryDirty || frame != _queryFrame) {
    _query.clear();
    _query.reserve(_colliders.size());
    for (Collider* c : _colliders) {
      RefreshCollider(c);
      auto& d = D(c);
      _query.push_back({c, d.AabbMin(), d.AabbMax()});
    }
    _queryDirty = false;
    _queryFrame = frame;
  }
  return _query;
}

void PhysicsWorld::RefreshCollider(Collider* c) {
  auto& d = D(c);
  const Transform* tf = d.Registered ? d.Tf : c->GetTransform();
  Vec3 pos = tf->Position();
  Quat rot = tf->Rotation();
  Vec3 scale = tf->LossyScale();
  Collider::ScaledShape s = c->Scaled(scale);
  std::array<float, 9> key = {s.HalfExtents.x, s.HalfExtents.y, s.HalfExtents.z, s.Radius, s.Height,
                              static_cast<float>(s.Direction), static_cast<float>(c->Kind()), 0, 0};
  bool shapeChanged = !d.HasShape || key != d.ShapeKey;
  if (shapeChanged) {
    d.ShapeKey = key;
    d.HasShape = true;
    // Bullet may still point at the old shapes until the next step rebuilds
    // the body or static object that uses them.
    if (d.StaticObject || (d.Body && d.InCompound)) {
      if (d.Exact) _retired.push_back(std::move(d.Exact));
      if (d.Solid) _retired.push_back(std::move(d.Solid));
    }
    d.Solid.reset();
    switch (c->Kind()) {
      case ColliderKind::Box: {
        btVector3 he = ToBt(glm::max(s.HalfExtents, Vec3(1e-4f)));
        auto exact = std::make_unique<btBoxShape>(he);
        exact->setMargin(0);  // exact corners for queries
        auto solid = std::make_unique<btBoxShape>(he);
        solid->setMargin(std::min(0.04f, std::min({he.x(), he.y(), he.z()}) * 0.5f));
        d.Exact = std::move(exact);
        d.Solid = std::move(solid);
        break;
      }
      case ColliderKind::Sphere: d.Exact = std::make_unique<btSphereShape>(std::max(s.Radius, 1e-4f)); break;
      case ColliderKind::Capsule: {
        float r = std::max(s.Radius, 1e-4f);
        float cyl = std::max(0.f, s.Height - 2 * r);
        if (s.Direction == 0) d.Exact = std::make_unique<btCapsuleShapeX>(r, cyl);
        else if (s.Direction == 2) d.Exact = std::make_unique<btCapsuleShapeZ>(r, cyl);
        else d.Exact = std::make_unique<btCapsuleShape>(r, cyl);
        break;
      }
    }
    if (d.Body && d.InCompound) B(d.Body).ShapeDirty = true;
    d.Desc.Kind = c->Kind();
    d.Desc.HalfExtents = btVector3(d.ShapeKey[0], d.ShapeKey[1], d.ShapeKey[2]);
    d.Desc.Radius = d.ShapeKey[3];
    d.Desc.HalfSegment = std::max(0.f, d.ShapeKey[4] * 0.5f - d.ShapeKey[3]);
    d.Desc.Axis = static_cast<int>(d.ShapeKey[5]);
    d.Desc.Convex = d.Exact.get();
    d.HasPose = false;
  }
  Place(c, pos, rot, scale);
}

void PhysicsWorld::Place(Collider* c, Vec3 pos, Quat rot, Vec3 scale) {
  auto& d = D(c);
  Vec3 center = c->Center;
  if (d.HasPose && pos == d.KeyPos && rot == d.KeyRot && scale == d.KeyScale && center == d.KeyCenter) return;
  d.KeyPos = pos;
  d.KeyRot = rot;
  d.KeyScale = scale;
  d.KeyCenter = center;
  d.HasPose = true;
  d.MovedTo(btTransform(ToBt(rot), ToBt(pos + rot * (center * scale))));
}

// After the step only the bodies' Transforms have moved: static colliders
// stay as they were, and a collider on a root body's own object sits at the
// pose just written there.
void PhysicsWorld::RefreshMoved() {
  for (Collider* c : _colliders) {
    auto& d = D(c);
    if (!d.Body) continue;
    const BodyData& b = B(d.Body);
    const Transform* tf = d.Tf;
    if (b.WrittenOut && tf == b.Tf && !tf->Parent()) Place(c, b.SyncedPos, b.SyncedRot, tf->LossyScale());
    else RefreshCollider(c);
  }
}

void PhysicsWorld::RebuildCompound(Rigidbody* rb) {
  auto& b = B(rb);
  ++_rebuilds;
  EnsureBody(rb);
  if (b.InWorld) RemoveFromWorld(b.Body.get(), true);
  b.InWorld = false;
  btRigidBody* body = b.Body.get();
  // Keep the Rigidbody where it is while the body's frame changes.
  btTransform rbPose = RigidbodyPoseFrom(body->getWorldTransform(), b);
  btTransform rbInterp = RigidbodyPoseFrom(body->getInterpolationWorldTransform(), b);
  auto compound = std::make_unique<btCompoundShape>(false);
  b.Children.clear();
  b.ChildPoses.clear();
  b.ChildRotations.clear();
  btTransform inv = PoseOf(rb->GetTransform()).inverse();
  for (Collider* c : _colliders) {
    auto& d = D(c);
    if (d.Body != rb) continue;
    d.InCompound = !c->IsTrigger && c->IsActiveAndEnabled();
    if (!d.InCompound) continue;
    RefreshCollider(c);
    btTransform rel = inv * d.World;
    b.Children.push_back(c);
    b.ChildPoses.push_back(rel);
    b.ChildRotations.push_back(rel.getRotation());
  }
  if (b.Children.size() == 1) {
    b.SetOffset(b.ChildPoses[0]);
    body->setCollisionShape(D(b.Children[0]).SolidShape());
    compound.reset();
  } else {
    b.SetOffset(btTransform::getIdentity());
    for (size_t i = 0; i < b.Children.size(); ++i) compound->addChildShape(b.ChildPoses[i], D(b.Children[i]).SolidShape());
    body->setCollisionShape(b.Children.empty() ? static_cast<btCollisionShape*>(&b.Empty) : compound.get());
  }
  body->setWorldTransform(BodyPoseFrom(rbPose, b));
  body->setInterpolationWorldTransform(BodyPoseFrom(rbInterp, b));
  b.Compound = std::move(compound);
  b.ShapeDirty = false;
  b.AppliedMass = -1;
}

namespace {
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);  // the web build's library has no std::bit_cast
  return u;
}

// Bit for bit, as a plain loop the compiler keeps inline.
bool SameSettings(const std::array<float, 17>& a, const std::array<float, 17>& b) {
  uint32_t diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= FloatBits(a[i]) ^ FloatBits(b[i]);
  return diff == 0;
}
}  // namespace

void PhysicsWorld::ApplyBodySettings(Rigidbody* rb, float dt) {
  auto& b = B(rb);
  btRigidBody* body = b.Body ? b.Body.get() : EnsureBody(rb);
  if (b.ShapeDirty) RebuildCompound(rb);
  const bool kinematic = rb->IsKinematic;
  const int layer = ClampLayer(rb->GetGameObject()->Layer());
  const bool hasSolid = !b.Children.empty();
  // Everything below follows from these: the same as last time leaves the
  // body as it is (most bodies, most steps).
  const Collider* firstSolid = hasSolid ? b.Children.front() : nullptr;
  auto inputs = [&] {
    return std::array<float, 17>{rb->Mass, kinematic ? 1.f : 0.f, rb->UseGravity ? 1.f : 0.f, rb->Drag,
                                 rb->AngularDrag, static_cast<float>(rb->Constraints), static_cast<float>(layer),
                                 hasSolid ? 1.f : 0.f, dt, Gravity.x, Gravity.y, Gravity.z,
                                 firstSolid ? firstSolid->Friction : 0.f, firstSolid ? firstSolid->Bounciness : 0.f,
                                 b.InWorld ? 1.f : 0.f, b.AppliedMass, b.MassReported ? 1.f : 0.f};
  };
  if (b.SettingsKnown && body == b.SettingsOf[0] && body->getCollisionShape() == b.SettingsOf[1] &&
      b.SettingsRevision == PhysicsLayers::Revision() && SameSettings(inputs(), b.SettingsInputs))
    return;

  int flags = body->getCollisionFlags();
  flags = kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT) : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  flags = hasSolid ? (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE)
                   : (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  body->setCollisionFlags(flags);

  if (!(rb->Mass > 0) && !kinematic && !b.MassReported) {
    Log::Error("Rigidbody on " + rb->GetGameObject()->Name() + ": Mass must be above 0; using 0.0001");
    b.MassReported = true;
  }
  float mass = kinematic ? 0.f : std::max(rb->Mass > 0 ? rb->Mass : 0.f, 1e-4f);
  bool readd = !b.InWorld || kinematic != b.Kinematic || layer != b.Layer || hasSolid != b.HasSolid ||
               b.MatrixRevision != PhysicsLayers::Revision();
  if (mass != b.AppliedMass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) {
      if (hasSolid) body->getCollisionShape()->calculateLocalInertia(mass, inertia);
      else inertia = btVector3(1, 1, 1) * (0.1f * mass);
      // Flat or point-like shapes still need to turn.
      for (int i = 0; i < 3; ++i) inertia[i] = std::max(inertia[i], 1e-4f * mass);
    }
    bool wasStatic = body->isStaticObject();
    body->setMassProps(mass, inertia);
    body->updateInertiaTensor();
    if (wasStatic != body->isStaticObject()) readd = true;
    b.AppliedMass = mass;
  }
  b.Filter.Layer = layer;
  b.Filter.Dynamic = !kinematic && hasSolid;
  if (readd) {
    ReAdd(body, true, layer, hasSolid);
    b.InWorld = true;
    b.Kinematic = kinematic;
    b.Layer = layer;
    b.HasSolid = hasSolid;
    b.MatrixRevision = PhysicsLayers::Revision();
  }
  body->setGravity(rb->UseGravity && !kinematic ? ToBt(Gravity) : btVector3(0, 0, 0));
  auto damping = [dt](float drag) {
    if (drag <= 0 || dt <= 0) return 0.f;
    // Bullet scales velocity by (1 - d)^dt; we want 1 / (1 + drag * dt) per step.
    float perStep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
  };
  body->setDamping(damping(rb->Drag), damping(rb->AngularDrag));
  int k = rb->Constraints;
  body->setLinearFactor(btVector3(k & RigidbodyConstraints::FreezePositionX ? 0 : 1,
                                  k & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                                  k & RigidbodyConstraints::FreezePositionZ ? 0 : 1));
  body->setAngularFactor(btVector3(k & RigidbodyConstraints::FreezeRotationX ? 0 : 1,
                                   k & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                                   k & RigidbodyConstraints::FreezeRotationZ ? 0 : 1));
  if (hasSolid) {
    const Collider* first = b.Children.front();
    body->setFriction(first->Friction);
    body->setRestitution(first->Bounciness);
    // Fast small bodies sweep instead of passing through floors.
    btVector3 mn, mx;
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 size = mx - mn;
    float smallest = std::min({size.x(), size.y(), size.z()});
    body->setCcdMotionThreshold(kinematic ? 0 : smallest * 0.5f);
    body->setCcdSweptSphereRadius(smallest * 0.4f);
  }
  // Taken after the changes above (the mass and the world's copy of them).
  b.SettingsInputs = inputs();
  b.SettingsOf[0] = body;
  b.SettingsOf[1] = body->getCollisionShape();
  b.SettingsRevision = PhysicsLayers::Revision();
  b.SettingsKnown = true;
}

// Keeps the Bullet object of a collider without a body in line with it. RefreshCollider has to run
// first, as pose and shape are taken from its results.
void PhysicsWorld::UpdateStatic(Collider* c) {
  auto& d = D(c);
  bool want = !c->IsTrigger && c->IsActiveAndEnabled();
  const btVector3& o = d.World.getOrigin();
  if (want && !(std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()))) {
    // Logged once per stretch of bad poses; the flag is cleared when the collider comes through
    // here without one.
    if (!d.BadPoseReported)
      Log::Error("Collider on " + c->GetGameObject()->Name() + ": non-finite pose, left out of the simulation");
    d.BadPoseReported = true;
    want = false;
  } else {
    d.BadPoseReported = false;
  }
  if (!want) {
    if (d.StaticObject) {
      RemoveFromWorld(d.StaticObject.get(), false);
      d.StaticObject.reset();
    }
    return;
  }
  const int layer = ClampLayer(c->GetGameObject()->Layer());
  bool readd = false;
  if (!d.StaticObject) {
    d.StaticObject = std::make_unique<btCollisionObject>();
    d.StaticObject->setUserPointer(&d.Filter);
    // GatherContacts gets from a manifold to the collider through StaticOwner.
    d.Filter.Static = &d;
    d.Filter.StaticOwner = c;
    d.Filter.Dynamic = false;
    readd = true;
  }
  if (d.StaticObject->getCollisionShape() != d.SolidShape()) {
    // An object that was just created is not in the world yet; an existing one leaves it before
    // its shape is swapped.
    if (!readd) RemoveFromWorld(d.StaticObject.get(), false);
    d.StaticObject->setCollisionShape(d.SolidShape());
    readd = true;
  }
  if (d.Filter.Layer != layer || d.StaticObject->getBroadphaseHandle() == nullptr) readd = true;
  d.Filter.Layer = layer;
  d.StaticObject->setFriction(c->Friction);
  d.StaticObject->setRestitution(c->Bounciness);
  d.StaticObject->setWorldTransform(d.World);
  d.StaticObject->setInterpolationWorldTransform(d.World);
  // A collider that only moved keeps its place in the world and just gets new bounds; the layer
  // bits are written by a fresh insertion.
  if (readd) ReAdd(d.StaticObject.get(), false, layer, true);
  else if (_world) _world->updateSingleAabb(d.StaticObject.get());
}

// ---------------------------------------------------------------- step

void PhysicsWorld::SyncIn(float dt) {
  for (Collider* c : _colliders) {
    auto& d = D(c);
    RefreshCollider(c);
    // Nearest enabled body on this object or above. A body found on the
    // collider's own object stays the answer while that object's components
    // are the same ones and the body is neither disabled nor going.
    Rigidbody* rb = nullptr;
    const GameObject* go = c->GetGameObject();
    if (d.Body && d.Body->GetGameObject() == go && d.BodyFoundAt == go->ComponentsStamp() &&
        d.Body->_data->Registered && !d.Body->IsPendingDestroy()) {
      rb = d.Body;
    } else {
      for (const Transform* t = c->GetTransform(); t && !rb; t = t->Parent())
        if (auto* r = t->GetGameObject()->GetComponent<Rigidbody>(); r && r->_data->Registered) rb = r;
      d.BodyFoundAt = rb && rb->GetGameObject() == go ? go->ComponentsStamp() : 0;
    }
    if (rb != d.Body) {
      if (d.Body) B(d.Body).ShapeDirty = true;
      if (rb) B(rb).ShapeDirty = true;
      d.Body = rb;
    }
    if (d.Body) {
      if (d.StaticObject) {
        RemoveFromWorld(d.StaticObject.get(), false);
        d.StaticObject.reset();
      }
      if (d.InCompound != (!c->IsTrigger && c->IsActiveAndEnabled())) B(d.Body).ShapeDirty = true;
    } else {
      UpdateStatic(c);
    }
  }
  if (_staticRevision != PhysicsLayers::Revision()) {
    _staticRevision = PhysicsLayers::Revision();
    for (Collider* c : _colliders)
      if (auto& d = D(c); d.StaticObject) ReAdd(d.StaticObject.get(), false, d.Filter.Layer, true);
  }

  for (Rigidbody* rb : _bodies) {
    auto& b = B(rb);
    // Nothing below moves the Transform: its pose is read once.
    const Transform* tf = b.Tf;
    const Vec3 p = tf->Position();
    const Quat q = tf->Rotation();
    if (b.ShapeDirty) {
      RebuildCompound(rb);
    } else if (!b.Children.empty()) {
      // Children moved relative to the body (animated parts). A first child
      // placed at the body's rotation already holds its matrix.
      const ColliderData& first = D(b.Children.front());
      btTransform inv =
          btTransform(math::SameBits(first.KeyRot, q) ? first.World.getBasis() : btMatrix3x3(ToBt(q)), ToBt(p))
              .inverse();
      bool childMoved = false;
      for (size_t i = 0; i < b.Children.size(); ++i) {
        btTransform rel = inv * D(b.Children[i]).World;
        if (RelMoved(rel, b.ChildPoses[i], b.ChildRotations[i])) {
          if (!b.Compound) {
            RebuildCompound(rb);
            break;
          }
          b.SetChildPose(i, rel);
          b.Compound->updateChildTransform(static_cast<int>(i), rel, false);
          childMoved = true;
        }
      }
      // Once for all moved children: the body's bounds hold every child.
      if (childMoved) b.Compound->recalculateLocalAabb();
    }
    ApplyBodySettings(rb, dt);
    btRigidBody* body = b.Body.get();
    const bool finite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(q.x) &&
                        std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    if (!finite) {
      Log::Error("Rigidbody on " + rb->GetGameObject()->Name() + ": non-finite Transform pose ignored");
      b.SyncedPos = p;
      b.SyncedRot = q;
    } else if (!b.Synced || p != b.SyncedPos || q != b.SyncedRot) {
      // Moved by game code: teleport, keeping the velocity.
      btTransform t = BodyPoseFrom(btTransform(ToBt(q), ToBt(p)), b);
      body->setWorldTransform(t);
      body->setInterpolationWorldTransform(t);
      b.SyncedPos = p;
      b.SyncedRot = q;
      b.Synced = true;
    }
    if (b.PendingPos || b.PendingRot) {
      // The Rigidbody's pose with the pending parts put in; what they
      // replace is not worked out.
      const btTransform& w = body->getWorldTransform();
      btTransform t(b.PendingRot ? btMatrix3x3(*b.PendingRot) : w.getBasis() * b.OffsetInverse.getBasis(),
                    b.PendingPos ? *b.PendingPos : w(b.OffsetInverse.getOrigin()));
      t = BodyPoseFrom(t, b);
      body->setWorldTransform(t);
      // A kinematic body keeps its old interpolation pose, so Bullet derives
      // the velocity of the move and pushes what is in the way.
      if (!rb->IsKinematic) body->setInterpolationWorldTransform(t);
      b.PendingPos.reset();
      b.PendingRot.reset();
    }
    if (!rb->IsKinematic && body->getInvMass() > 0) {
      body->applyCentralForce(b.PendingForce + b.PendingAcceleration / body->getInvMass());
    }
    b.PendingForce.setZero();
    b.PendingAcceleration.setZero();
    b.PreStepVelocity = body->getLinearVelocity();
    if (b.InWorld && b.HasSolid) _world->updateSingleAabb(body);
  }
  _retired.clear();
}

void PhysicsWorld::SyncOut() {
  for (Rigidbody* rb : _bodies) {
    auto& b = B(rb);
    b.WrittenOut = false;
    if (!b.Body || !b.InWorld) continue;
    btRigidBody* body = b.Body.get();
    if (!rb->IsKinematic) {
      if (body->getLinearVelocity().length2() < C_RestSpeedSq) body->setLinearVelocity(btVector3(0, 0, 0));
      if (body->getAngularVelocity().length2() < C_RestSpeedSq) body->setAngularVelocity(btVector3(0, 0, 0));
    }
    btTransform t = RigidbodyPoseFrom(body->getWorldTransform(), b);
    Transform* tf = b.Tf;
    const Vec3 p = FromBt(t.getOrigin());
    tf->SetPosition(p);
    tf->SetRotation(FromBt(t.getRotation()));
    // A root keeps the position it is given as it is.
    b.SyncedPos = tf->Parent() ? tf->Position() : p;
    b.SyncedRot = tf->Rotation();
    b.Synced = true;
    b.WrittenOut = true;
  }
}

namespace {
PairKey KeyOf(const Collider* a, const Collider* b) {
  return a->Order() < b->Order() ? PairKey{a->Order(), b->Order()} : PairKey{b->Order(), a->Order()};
}
int LayerOf(const Collider* c) { return ClampLayer(c->GetGameObject()->Layer()); }
}  // namespace

// Trigger overlaps: exact shape tests against every other collider.
void PhysicsWorld::GatherTriggers(PairList& triggers) {
  for (Collider* t : _colliders) {
    if (!t->IsTrigger || !D(t).InContacts) continue;
    auto& dt = D(t);
    // A trigger that moved in this step is also tested along the way, so a
    // small fast one cannot skip over a body.
    bool sweep = dt.HasPrev && dt.Body &&
                 (dt.World.getOrigin() - dt.PrevWorld.getOrigin()).length() <= C_MaxSweep;
    btVector3 mn = dt.AabbMin(), mx = dt.AabbMax();
    int samples = 1;
    if (sweep) {
      btVector3 pmn, pmx;
      dt.Exact->getAabb(dt.PrevWorld, pmn, pmx);
      mn.setMin(pmn);
      mx.setMax(pmx);
      btVector3 ext = dt.AabbMax() - dt.AabbMin();
      float step = std::max(0.5f * std::min({ext.x(), ext.y(), ext.z()}), 1e-3f);
      float dist = (dt.World.getOrigin() - dt.PrevWorld.getOrigin()).length();
      samples = std::clamp(static_cast<int>(std::ceil(dist / step)), 1, C_MaxSweepSamples);
    }
    for (Collider* o : _colliders) {
      if (o == t) continue;
      auto& od = D(o);
      // Cheapest first: most colliders are nowhere near.
      if (!AabbOverlap(mn, mx, od.AabbMin(), od.AabbMax())) continue;
      if (!dt.Body && !od.Body) continue;
      if (dt.Body && dt.Body == od.Body) continue;
      if (!od.InContacts || !PhysicsLayers::Collide(LayerOf(t), LayerOf(o))) continue;
      PairKey key = KeyOf(t, o);
      // Two triggers meet twice; the first that found the pair keeps it.
      if (o->IsTrigger && std::find(triggers.begin(), triggers.end(), key) != triggers.end()) continue;
      bool hit = ShapesOverlap(dt.Desc, od.Desc);
      for (int i = 1; !hit && i < samples; ++i) {
        float f = static_cast<float>(i) / static_cast<float>(samples);
        ShapeDesc mid = dt.Desc;
        mid.Pose.setOrigin(dt.PrevWorld.getOrigin().lerp(dt.World.getOrigin(), f));
        mid.Pose.setRotation(dt.PrevWorld.getRotation().slerp(dt.World.getRotation(), f));
        hit = ShapesOverlap(mid, od.Desc);
      }
      if (hit) triggers.push_back(key);
    }
  }
  std::sort(triggers.begin(), triggers.end());
}

// Solid contacts: Bullet's manifolds, narrowed to collider pairs.
void PhysicsWorld::GatherCollisions(PairList& collisions, std::vector<PendingCollision>& info) {
  if (!_dispatcher) return;
  // A body's solid colliders, or a static collider alone.
  auto collidersOf = [](const FilterInfo* f) -> std::span<Collider* const> {
    if (f->Body) return f->Body->Children;
    if (f->StaticOwner) return {&f->StaticOwner, 1};
    return {};
  };
  int n = _dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    bool touching = false;
    for (int j = 0; j < np && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= C_ContactDistance;
    if (!touching) continue;
    auto* f0 = static_cast<FilterInfo*>(m->getBody0()->getUserPointer());
    auto* f1 = static_cast<FilterInfo*>(m->getBody1()->getUserPointer());
    if (!f0 || !f1 || (!f0->Dynamic && !f1->Dynamic)) continue;
    std::span<Collider* const> side0 = collidersOf(f0), side1 = collidersOf(f1);
    if (side0.empty() || side1.empty()) continue;
    auto* body0 = btRigidBody::upcast(m->getBody0());
    auto* body1 = btRigidBody::upcast(m->getBody1());
    // Only a side of several colliders (a compound, one manifold per child)
    // can bring the same collider pair twice.
    const bool mayRepeat = side0.size() > 1 || side1.size() > 1;
    auto add = [&](Collider* x, Collider* y) {
      if (!D(x).InContacts || !D(y).InContacts || !PhysicsLayers::Collide(LayerOf(x), LayerOf(y))) return;
      PairKey key = KeyOf(x, y);
      if (mayRepeat && std::find(collisions.begin(), collisions.end(), key) != collisions.end()) return;
      collisions.push_back(key);
      // A pair already touching gets no enter call: its details go unread.
      if (Contains(_collisionPairs, key)) return;
      PendingCollision pc;
      pc.Key = key;
      // Side A is the lower order; x sits on Bullet's body0, y on body1, and
      // normalWorldOnB points from body1 towards body0.
      const bool aOnBody0 = x->_order < y->_order;
      pc.A = aOnBody0 ? x : y;
      pc.B = aOnBody0 ? y : x;
      const float sign = aOnBody0 ? 1.f : -1.f;
      btVector3 impulse(0, 0, 0);
      for (int j = 0; j < np; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        if (pt.getDistance() > C_ContactDistance) continue;
        impulse += pt.m_normalWorldOnB * pt.getAppliedImpulse();
        ContactPoint cp;
        cp.Point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
        cp.Separation = pt.getDistance();
        cp.Normal = FromBt(pt.m_normalWorldOnB * sign);
        pc.ContactsForA.push_back(cp);
      }
      btVector3 v0 = (body0 && f0->Body) ? f0->Body->PreStepVelocity : btVector3(0, 0, 0);
      btVector3 v1 = (body1 && f1->Body) ? f1->Body->PreStepVelocity : btVector3(0, 0, 0);
      pc.ImpulseOnA = FromBt(impulse * sign);
      pc.RelativeVelocityOfB = FromBt((v1 - v0) * sign);
      info.push_back(std::move(pc));
    };
    if (!mayRepeat) {
      add(side0[0], side1[0]);
      continue;
    }
    // Children whose shapes meet; the first pair stands for the bodies when
    // none do (the manifold still touches).
    bool any = false;
    for (Collider* a : side0)
      for (Collider* b : side1)
        if (ShapesOverlap(D(a).Exact.get(), D(a).World, D(b).Exact.get(), D(b).World, C_ChildPairTolerance)) {
          add(a, b);
          any = true;
        }
    if (!any) add(side0[0], side1[0]);
  }
  std::sort(collisions.begin(), collisions.end());
}

namespace {

enum class EventKind { TriggerExit, TriggerEnter, CollisionEnter };

struct ContactEvent {
  EventKind Kind;
  Ref<Collider> A, B;
  // Points into the vector that Step owns, so that vector must not grow or be sorted while events
  // are pending.
  const PendingCollision* Info = nullptr;
};

// Calls hook on every live, enabled component of self's object and, when the
// collider rides on a body elsewhere, of the body's object.
template <class Fn>
void DeliverTo(Collider* self, Collider* other, Fn&& hook) {
  std::array<Ref<GameObject>, 2> receivers{Ref<GameObject>(self->GetGameObject())};
  if (Rigidbody* rb = self->AttachedRigidbody(); rb && rb->GetGameObject() != self->GetGameObject())
    receivers[1] = Ref<GameObject>(rb->GetGameObject());
  Ref<Collider> selfRef(self), otherRef(other);
  std::vector<Ref<Component>> comps;
  for (auto& r : receivers) {
    GameObject* go = r.Get();
    if (!go) continue;
    comps.clear();
    comps.reserve(go->Components().size());
    for (auto& c : go->Components()) comps.emplace_back(c.get());
    for (auto& cr : comps) {
      // Re-checked before every call: an earlier callback may have
      // destroyed either side.
      Collider* s = selfRef.Get();
      Collider* o = otherRef.Get();
      if (!s || !o || IsDying(s) || IsDying(o)) return;
      Component* c = cr.Get();
      if (!c || IsDying(c) || !c->IsActiveAndEnabled()) continue;
      hook(c, s, o);
    }
  }
}

}  // namespace

void PhysicsWorld::Step(float dt) {
  if (!_world || dt <= 0) return;
  _stepping = true;
  SyncIn(dt);
  // Every body takes its gravity from its own settings; the world's only
  // matters to Bullet's own reads of it.
  if (!math::SameBits(Gravity, _worldGravity)) {
    _world->setGravity(ToBt(Gravity));
    _worldGravity = Gravity;
  }
  _world->stepSimulation(dt, 0, dt);
  SyncOut();
  RefreshMoved();
  _queryDirty = true;
  // Nothing runs between here and the callbacks that could change which
  // colliders take part.
  for (Collider* c : _colliders) D(c).InContacts = Usable(c);
  // This step's lists reuse the room of the step before last.
  PairList triggers = std::move(_spareTriggers), collisions = std::move(_spareCollisions);
  triggers.clear();
  collisions.clear();
  std::vector<PendingCollision> info = std::move(_spareInfo);
  info.clear();
  GatherTriggers(triggers);
  GatherCollisions(collisions, info);
  for (Collider* c : _colliders) {
    auto& d = D(c);
    d.PrevWorld = d.World;
    d.HasPrev = true;
  }
  _stepping = false;
  Dispatch(triggers, collisions, info);
  _spareTriggers = std::move(triggers);
  _spareCollisions = std::move(collisions);
  _spareInfo = std::move(info);
  DestroyWorldIfEmpty();
}

void PhysicsWorld::Dispatch(PairList& triggers, PairList& collisions, std::vector<PendingCollision>& info) {
  std::vector<ContactEvent> events;
  auto add = [&](EventKind k, const PairKey& key, const PendingCollision* pc) {
    Collider* a = FindByOrder(key.A);
    Collider* b = FindByOrder(key.B);
    if (a && b) events.push_back({k, Ref<Collider>(a), Ref<Collider>(b), pc});
  };
  for (auto& key : _triggerPairs)
    if (!Contains(triggers, key)) add(EventKind::TriggerExit, key, nullptr);
  for (auto& key : triggers)
    if (!Contains(_triggerPairs, key)) add(EventKind::TriggerEnter, key, nullptr);
  std::sort(info.begin(), info.end(), [](const PendingCollision& x, const PendingCollision& y) { return x.Key < y.Key; });
  for (auto& pc : info)
    if (!Contains(_collisionPairs, pc.Key)) add(EventKind::CollisionEnter, pc.Key, &pc);
  // The new pairs are current before any callback runs, so a callback that
  // removes a collider drops its pairs from these sets.
  _triggerPairs.swap(triggers);
  _collisionPairs.swap(collisions);

  _stepping = true;
  for (auto& e : events) {
    Collider* a = e.A.Get();
    Collider* b = e.B.Get();
    if (!a || !b) continue;
    switch (e.Kind) {
      case EventKind::TriggerExit:
        DeliverTo(a, b, [](Component* c, Collider*, Collider* o) { c->OnTriggerExit(o); });
        if (Collider* a2 = e.A.Get(); a2 && e.B.Get())
          DeliverTo(e.B.Get(), a2, [](Component* c, Collider*, Collider* o) { c->OnTriggerExit(o); });
        break;
      case EventKind::TriggerEnter:
        DeliverTo(a, b, [](Component* c, Collider*, Collider* o) { c->OnTriggerEnter(o); });
        if (Collider* a2 = e.A.Get(); a2 && e.B.Get())
          DeliverTo(e.B.Get(), a2, [](Component* c, Collider*, Collider* o) { c->OnTriggerEnter(o); });
        break;
      case EventKind::CollisionEnter: {
        const PendingCollision& pc = *e.Info;
        auto make = [&](Collider* self, Collider* other, bool forA) {
          Collision col;
          col.Self = self;
          col.Other = other;
          col.OtherRigidbody = other->AttachedRigidbody();
          col.OtherObject = other->GetGameObject();
          col.RelativeVelocity = forA ? pc.RelativeVelocityOfB : -pc.RelativeVelocityOfB;
          col.Impulse = forA ? pc.ImpulseOnA : -pc.ImpulseOnA;
          col.Contacts = pc.ContactsForA;
          if (!forA)
            for (auto& cp : col.Contacts) cp.Normal = -cp.Normal;
          return col;
        };
        DeliverTo(a, b, [&](Component* c, Collider* s, Collider* o) { c->OnCollisionEnter(make(s, o, true)); });
        if (Collider* a2 = e.A.Get(); a2 && e.B.Get())
          DeliverTo(e.B.Get(), a2, [&](Component* c, Collider* s, Collider* o) { c->OnCollisionEnter(make(s, o, false)); });
        break;
      }
    }
  }
  _stepping = false;
}

}  // namespace eng::physics_detail
