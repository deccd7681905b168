#pragma once
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider final : public Collider {
 public:
  float Radius = 0.5f;
  float Height = 2;   // end to end, caps included; never less than 2 x Radius
  int Direction = 1;  // axis of the capsule: 0 X, 1 Y, 2 Z
  ColliderKind Kind() const override { return ColliderKind::Capsule; }
  static void Reflect(TypeInfo& t);

 protected:
  ScaledShape Scaled(Vec3 scale) const override;
};

}  // namespace eng
