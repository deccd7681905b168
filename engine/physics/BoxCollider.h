#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
 public:
  Vec3 Size{1};  // full size along the object's axes, before scale
  ColliderKind Kind() const override { return ColliderKind::Box; }
  static void Reflect(TypeInfo& t);

 protected:
  ScaledShape Scaled(Vec3 scale) const override;
};

}  // namespace eng
