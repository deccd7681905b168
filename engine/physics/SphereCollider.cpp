/*
 * A sphere stays round under uneven scale by using the largest absolute axis: Radius 0.5 at scale
 * (1, -3, 2) becomes 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace eng {

Collider::ScaledShape SphereCollider::Scaled(Vec3 scale) const {
  ScaledShape s;
  Vec3 a = glm::abs(scale);
  s.Radius = std::abs(Radius) * std::max({a.x, a.y, a.z});
  return s;
}

void SphereCollider::Reflect(TypeInfo& t) {
  Collider::Reflect(t);
  t.Field("Radius", &SphereCollider::Radius);
}

DB_REGISTER_COMPONENT(SphereCollider);

}  // namespace eng
