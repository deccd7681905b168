/*
 * Answers overlap and ray queries over the PhysicsWorld's snapshot of colliders, and forwards
 * settings and stepping to that world. Each query narrows the snapshot in the same order: bounding
 * boxes, then layer mask and usability, then an exact shape test. Overlaps keep every match in
 * snapshot order, while the ray cast keeps only the nearest.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using namespace physics_detail;

namespace {

// The range check comes first because shifting a 32-bit mask by a negative amount or by 32 and
// more is undefined.
bool InMask(const Collider* c, uint32_t mask) {
  int l = c->GetGameObject()->Layer();
  return l >= 0 && l < 32 && ((mask >> l) & 1u);
}

// query.Convex is borrowed and must outlive the call; the callers pass a shape on their own stack.
// Taking the snapshot also refreshes each collider's Desc, which the exact test reads.
std::vector<Collider*> Overlap(const ShapeDesc& query, uint32_t mask) {
  std::vector<Collider*> out;
  auto& w = PhysicsWorld::Get();
  btVector3 mn, mx;
  query.Convex->getAabb(query.Pose, mn, mx);
  for (auto& e : w.QuerySnapshot()) {
    if (!AabbOverlap(mn, mx, e.Min, e.Max)) continue;
    Collider* c = e.C;
    if (!InMask(c, mask) || !w.Usable(c)) continue;
    if (ShapesOverlap(query, PhysicsWorld::Data(c).Desc)) out.push_back(c);
  }
  return out;
}

}  // namespace

std::vector<Collider*> Physics::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, uint32_t layerMask) {
  // Negative extents count by their size, and a zero extent becomes 1e-5, so a flat box still has
  // a volume to test.
  btVector3 he = ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-5f)));
  btBoxShape box(he);
  box.setMargin(0);
  ShapeDesc q;
  q.Kind = ColliderKind::Box;
  q.Pose = btTransform(ToBt(glm::normalize(rotation)), ToBt(center));
  q.HalfExtents = he;
  q.Convex = &box;
  return Overlap(q, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) {
  btSphereShape sphere(std::max(radius, 1e-5f));
  ShapeDesc q;
  q.Kind = ColliderKind::Sphere;
  q.Pose = btTransform(btQuaternion::getIdentity(), ToBt(center));
  q.Radius = std::max(radius, 1e-5f);
  q.Convex = &sphere;
  return Overlap(q, layerMask);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask) {
  // Written as a negation so that a NaN distance is refused too.
  if (math::IsZero(direction) || !(maxDistance > 0)) return false;
  Vec3 dir = glm::normalize(direction);
  // The default of 1e30 is cut to 1e5, which keeps the end point within useful float precision;
  // colliders beyond that are not reported.
  float len = std::min(maxDistance, 1e5f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
  btVector3 rmn = from, rmx = from;
  rmn.setMin(to);
  rmx.setMax(to);
  btTransform tFrom(btQuaternion::getIdentity(), from), tTo(btQuaternion::getIdentity(), to);
  btSphereShape point(0);
  auto& w = PhysicsWorld::Get();
  // Accepted fractions are at most 1, so 2 lets the first hit through.
  float best = 2;
  RaycastHit result;
  for (auto& e : w.QuerySnapshot()) {
    if (!AabbOverlap(rmn, rmx, e.Min, e.Max)) continue;
    Collider* c = e.C;
    if (!InMask(c, layerMask) || !w.Usable(c)) continue;
    auto& d = PhysicsWorld::Data(c);
    if (ShapesOverlap(&point, tFrom, d.Exact.get(), d.World, 0)) continue;  // starts inside
    btVoronoiSimplexSolver simplex;
    btSubsimplexConvexCast cast(&point, d.Exact.get(), &simplex);
    btConvexCast::CastResult r;
    r.m_fraction = 1;
    // The collider has the same pose at start and end, so only the zero-radius point moves, from
    // tFrom to tTo.
    if (!cast.calcTimeOfImpact(tFrom, tTo, d.World, d.World, r)) continue;
    // On equal fractions the earlier collider in the snapshot wins, which keeps the answer
    // repeatable.
    if (r.m_fraction >= best || r.m_fraction > 1) continue;
    best = r.m_fraction;
    btVector3 n = r.m_normal;
    if (n.length2() > 1e-8f) n.normalize();
    // The reported normal is turned against the ray, whichever way the cast returned it.
    if (n.dot(to - from) > 0) n = -n;
    result.Hit = c;
    // A fraction of 0.25 on a ray of length 40 is a distance of 10.
    result.Distance = r.m_fraction * len;
    result.Point = origin + dir * result.Distance;
    result.Normal = FromBt(n);
  }
  // On a miss the caller's hit is left untouched; a null hit asks only whether something was
  // struck.
  if (!result.Hit) return false;
  if (hit) *hit = result;
  return true;
}

Vec3 Physics::Gravity() { return PhysicsWorld::Get().Gravity; }
void Physics::SetGravity(Vec3 g) { PhysicsWorld::Get().Gravity = g; }

void Physics::Simulate(float dt) { PhysicsWorld::Get().Step(dt); }

void Physics::SyncTransforms() { PhysicsWorld::Get().InvalidateQueries(); }

int Physics::BodyCount() { return PhysicsWorld::Get().BulletObjectCount(); }
uint64_t Physics::BodyRebuilds() { return PhysicsWorld::Get().Rebuilds(); }

}  // namespace eng
