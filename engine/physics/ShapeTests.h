#pragma once
// Exact overlap tests between collider shapes, analytic for the pairs the game
// meets every frame (spheres, upright capsules, world-aligned boxes) and
// Bullet's GJK for the rest. Internal to engine/physics.
#include <btBulletCollisionCommon.h>

#include "engine/physics/Collider.h"

namespace eng::physics_detail {

struct ShapeDesc {
  ColliderKind Kind = ColliderKind::Sphere;
  btTransform Pose = btTransform::getIdentity();
  btVector3 HalfExtents{0, 0, 0};  // box
  float Radius = 0;                // sphere, capsule
  float HalfSegment = 0;           // capsule: half the length of its core segment
  int Axis = 1;                    // capsule axis in its own frame
  const btConvexShape* Convex = nullptr;  // the same shape for GJK
};

bool ShapesOverlap(const ShapeDesc& a, const ShapeDesc& b);

// Broad phase: world-space boxes touch or overlap.
inline bool AabbOverlap(const btVector3& aMin, const btVector3& aMax, const btVector3& bMin, const btVector3& bMax) {
  return aMin.x() <= bMax.x() && aMax.x() >= bMin.x() && aMin.y() <= bMax.y() && aMax.y() >= bMin.y() &&
         aMin.z() <= bMax.z() && aMax.z() >= bMin.z();
}

}  // namespace eng::physics_detail
