#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider final : public Collider {
 public:
  float Radius = 0.5f;  // scaled by the largest axis of the world scale
  ColliderKind Kind() const override { return ColliderKind::Sphere; }
  static void Reflect(TypeInfo& t);

 protected:
  ScaledShape Scaled(Vec3 scale) const override;
};

}  // namespace eng
