/*
 * Scales the capsule for Collider, keeping radius and height consistent under uneven scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace eng {

Collider::ScaledShape CapsuleCollider::Scaled(Vec3 scale) const {
  ScaledShape s;
  Vec3 a = glm::abs(scale);
  // An axis outside 0 to 2 falls back to Y, so a[axis] stays in range.
  int axis = (Direction >= 0 && Direction <= 2) ? Direction : 1;
  // The radius follows the larger of the two cross axes.
  float cross = 0;
  for (int i = 0; i < 3; ++i)
    if (i != axis) cross = std::max(cross, a[i]);
  s.Radius = std::abs(Radius) * cross;
  // With the defaults at scale (2,1,3) the radius becomes 1.5 and the height 3 instead of 2, as
  // the caps alone need that much.
  s.Height = std::max(std::abs(Height) * a[axis], 2 * s.Radius);
  s.Direction = axis;
  return s;
}

void CapsuleCollider::Reflect(TypeInfo& t) {
  Collider::Reflect(t);
  t.Field("Radius", &CapsuleCollider::Radius).Field("Height", &CapsuleCollider::Height).Field("Direction", &CapsuleCollider::Direction);
}

DB_REGISTER_COMPONENT(CapsuleCollider);

}  // namespace eng
