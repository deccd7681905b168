#pragma once
// Physics state: the Bullet world, every registered collider and body, the
// contact pairs of the last step. Internal to engine/physics; game code uses
// Physics, Rigidbody and the collider components.
//
// One step (Step):
//   1. sync in: colliders find their body, shapes follow size and scale,
//      Transforms moved by game code and pending moves are handed to bodies
//   2. Bullet steps once by the fixed step (single-threaded)
//   3. sync out: body poses are written to their Transforms
//   4. contacts: solid contacts from Bullet's manifolds, trigger overlaps by
//      exact shape tests; compared with the last step's pairs
//   5. dispatch: exits, then enters, in collider order, skipping anything
//      destroyed meanwhile (callbacks may destroy objects safely)
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeTests.h"

namespace eng {
class Collider;
class Rigidbody;
class GameObject;
class Transform;
}  // namespace eng

namespace eng::physics_detail {

// What the pair filter knows about a Bullet object.
struct FilterInfo {
  int Layer = 0;
  bool Dynamic = false;  // a non-kinematic body
  struct BodyData* Body = nullptr;
  struct ColliderData* Static = nullptr;
  Collider* StaticOwner = nullptr;
};

struct ColliderData {
  bool Registered = false;
  const Transform* Tf = nullptr;  // the collider's Transform, kept from registration (it never changes)
  // Shape at the last refresh and what it was built from.
  std::array<float, 9> ShapeKey{};
  bool HasShape = false;
  std::unique_ptr<btConvexShape> Exact;  // queries: boxes without rounded margin
  std::unique_ptr<btConvexShape> Solid;  // simulation (null: use Exact)
  // World pose at the last refresh.
  Vec3 KeyPos{0}, KeyScale{1};
  Quat KeyRot{1, 0, 0, 0};
  Vec3 KeyCenter{0};
  bool HasPose = false;
  btTransform World = btTransform::getIdentity();
  ShapeDesc Desc;  // World plus the shape's sizes, for the exact tests
  // Bounds of Exact at World, worked out at the first read after a move:
  // a step with no trigger and no query reads none.
  const btVector3& AabbMin() {
    FreshAabb();
    return _aabbMin;
  }
  const btVector3& AabbMax() {
    FreshAabb();
    return _aabbMax;
  }
  void MovedTo(const btTransform& world) {
    World = world;
    Desc.Pose = world;
    _aabbStale = true;
  }
  // Where the collider was at the previous step (trigger sweeps).
  btTransform PrevWorld = btTransform::getIdentity();
  bool HasPrev = false;
  // Ownership.
  Rigidbody* Body = nullptr;
  uint64_t BodyFoundAt = 0;  // the object's components stamp when Body was found on it (0: not there)
  bool InCompound = false;
  // Static solid collider in the Bullet world.
  std::unique_ptr<btCollisionObject> StaticObject;
  FilterInfo Filter;
  bool BadPoseReported = false;
  bool InContacts = false;  // usable when this step's contacts were gathered

  btConvexShape* SolidShape() const { return Solid ? Solid.get() : Exact.get(); }

 private:
  void FreshAabb() {
    if (!_aabbStale) return;
    Exact->getAabb(World, _aabbMin, _aabbMax);
    _aabbStale = false;
  }
  btVector3 _aabbMin{0, 0, 0}, _aabbMax{0, 0, 0};
  bool _aabbStale = false;
};

struct BodyData {
  bool Registered = false;
  Transform* Tf = nullptr;  // the body's Transform, kept from registration (it never changes)
  std::unique_ptr<btRigidBody> Body;
  std::unique_ptr<btCompoundShape> Compound;
  btEmptyShape Empty;
  std::vector<Collider*> Children;  // solid colliders in the compound, in order
  std::vector<btTransform> ChildPoses;
  std::vector<btQuaternion> ChildRotations;  // each ChildPoses rotation, kept with it
  void SetChildPose(size_t i, const btTransform& t) {
    ChildPoses[i] = t;
    ChildRotations[i] = t.getRotation();
  }
  // Pose of Bullet's body in the Rigidbody's frame. A body of one collider
  // uses that collider's shape directly, centred on it; compounds sit at the
  // Rigidbody's origin.
  btTransform Offset = btTransform::getIdentity();
  btTransform OffsetInverse = btTransform::getIdentity();  // kept with Offset
  void SetOffset(const btTransform& t) {
    Offset = t;
    OffsetInverse = t.inverse();
  }
  bool ShapeDirty = true;
  bool InWorld = false;
  // What the world was given, to notice changes.
  int Layer = -1;
  bool Kinematic = false;
  bool HasSolid = false;
  uint32_t MatrixRevision = 0;
  float AppliedMass = -1;
  bool MassReported = false;
  // Pending moves for the next step.
  std::optional<btVector3> PendingPos;
  std::optional<btQuaternion> PendingRot;
  btVector3 PendingForce{0, 0, 0};
  btVector3 PendingAcceleration{0, 0, 0};
  // The Transform pose written after the last step (or teleport).
  Vec3 SyncedPos{0};
  Quat SyncedRot{1, 0, 0, 0};
  bool Synced = false;
  bool WrittenOut = false;  // the last step's sync out wrote SyncedPos and SyncedRot
  btVector3 PreStepVelocity{0, 0, 0};
  FilterInfo Filter;
  // What the body's settings were last made from (ApplyBodySettings).
  bool SettingsKnown = false;
  std::array<float, 17> SettingsInputs{};
  const void* SettingsOf[2] = {nullptr, nullptr};  // the body and its shape
  uint32_t SettingsRevision = 0;  // the layer matrix's (a float loses changes past 2^24)
};

struct PairKey {
  uint64_t A = 0, B = 0;  // collider orders, A < B
  auto operator<=>(const PairKey&) const = default;
};
// Collider pairs, sorted, each once.
using PairList = std::vector<PairKey>;
inline bool Contains(const PairList& l, const PairKey& k) { return std::binary_search(l.begin(), l.end(), k); }

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();
  // Inline (below): read for every collider and body of every step.
  static ColliderData& Data(const Collider* c);
  static BodyData& Data(const Rigidbody* rb);

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);

  void Step(float dt);

  // Brings a collider's shape and pose up to date with its Transform.
  void RefreshCollider(Collider* c);
  // Puts a collider at this pose of its object (its shape unchanged).
  void Place(Collider* c, Vec3 pos, Quat rot, Vec3 scale);
  void RefreshMoved();
  // Makes sure the body exists in Bullet (it may be read before any step).
  btRigidBody* EnsureBody(Rigidbody* rb);

  const std::vector<Collider*>& Colliders() const { return _colliders; }

  // Query snapshot: every collider's bounds, in order, refreshed from the
  // Transforms once per frame (at the first query), after every step and
  // whenever colliders come or go.
  struct QueryEntry {
    Collider* C;
    btVector3 Min, Max;
  };
  const std::vector<QueryEntry>& QuerySnapshot();
  void InvalidateQueries() { _queryDirty = true; }
  bool Usable(const Collider* c) const;
  int BulletObjectCount() const;
  uint64_t Rebuilds() const { return _rebuilds; }

  Vec3 Gravity = {0, -9.81f, 0};

 private:
  PhysicsWorld() = default;
  void CreateWorld();
  void DestroyWorldIfEmpty();
  void SyncIn(float dt);
  void SyncOut();
  void RebuildCompound(Rigidbody* rb);
  void ApplyBodySettings(Rigidbody* rb, float dt);
  void UpdateStatic(Collider* c);
  void ReAdd(btCollisionObject* o, bool isBody, int layer, bool hasSolid);
  void RemoveFromWorld(btCollisionObject* o, bool isBody);
  void GatherTriggers(PairList& triggers);
  void GatherCollisions(PairList& collisions, std::vector<struct PendingCollision>& collisionInfo);
  // Takes the step's pair lists over (they are left with the previous ones).
  void Dispatch(PairList& triggers, PairList& collisions, std::vector<struct PendingCollision>& collisionInfo);
  Collider* FindByOrder(uint64_t order) const;
  void DropPairs(uint64_t order);

  std::unique_ptr<btDefaultCollisionConfiguration> _config;
  std::unique_ptr<btCollisionDispatcher> _dispatcher;
  std::unique_ptr<btBroadphaseInterface> _broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
  std::unique_ptr<btDiscreteDynamicsWorld> _world;
  std::unique_ptr<btOverlapFilterCallback> _filter;

  std::vector<Collider*> _colliders;  // by Order
  std::vector<Rigidbody*> _bodies;    // by order of enabling
  PairList _triggerPairs, _collisionPairs;
  PairList _spareTriggers, _spareCollisions;  // last step's lists, kept for their room
  std::vector<struct PendingCollision> _spareInfo;
  std::vector<std::unique_ptr<btConvexShape>> _retired;  // replaced shapes, freed after the next sync
  std::vector<QueryEntry> _query;
  uint64_t _queryFrame = ~0ull;
  bool _queryDirty = true;
  bool _stepping = false;
  Vec3 _worldGravity{0};  // what the Bullet world was last given
  uint32_t _staticRevision = 0;
  uint64_t _rebuilds = 0;  // RebuildCompound calls, ever
};

// Exact overlap of two convex shapes at the given poses (touching counts).
bool ShapesOverlap(const btConvexShape* a, const btTransform& ta, const btConvexShape* b, const btTransform& tb,
                   float tolerance = 1e-5f);

// Rigidbody pose <-> Bullet body pose.
inline btTransform BodyPoseFrom(const btTransform& rbPose, const BodyData& b) { return rbPose * b.Offset; }
inline btTransform RigidbodyPoseFrom(const btTransform& bodyPose, const BodyData& b) {
  return bodyPose * b.OffsetInverse;
}

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// True when c, its object or any ancestor is being destroyed.
bool IsDying(const Component* c);

inline ColliderData& PhysicsWorld::Data(const Collider* c) { return *c->_data; }
inline BodyData& PhysicsWorld::Data(const Rigidbody* rb) { return *rb->_data; }

}  // namespace eng::physics_detail
