/*
 * Supplies the box shape to Collider.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Reflection.h"

namespace eng {

Collider::ScaledShape BoxCollider::Scaled(Vec3 scale) const {
  ScaledShape s;
  // abs copes with mirrored scales: Size (1,2,1) at scale (-2,1,1) gives (1,1,0.5).
  s.HalfExtents = glm::abs(Size * scale) * 0.5f;
  return s;
}

void BoxCollider::Reflect(TypeInfo& t) {
  Collider::Reflect(t);
  t.Field("Size", &BoxCollider::Size);
}

DB_REGISTER_COMPONENT(BoxCollider);

}  // namespace eng
