#pragma once
// Base of the collider components. A collider belongs to the nearest
// Rigidbody on its own object or an ancestor; without one it is static
// scenery (a floor, a wall, a trigger volume). Shapes follow the object's
// world scale. Triggers report contacts but never push anything.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"


namespace eng {

class Rigidbody;
class Physics;
class TypeInfo;
namespace physics_detail {
struct ColliderData;
class PhysicsWorld;
}  // namespace physics_detail

struct Bounds {
  Vec3 Min{0}, Max{0};
  Vec3 Center() const { return (Min + Max) * 0.5f; }
  Vec3 Extents() const { return (Max - Min) * 0.5f; }
};

enum class ColliderKind { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  bool IsTrigger = false;
  Vec3 Center{0};  // local offset of the shape from the object
  float Friction = 0.6f;
  float Bounciness = 0;

  virtual ColliderKind Kind() const = 0;
  // The Rigidbody this collider moves with, or none for static scenery.
  Rigidbody* AttachedRigidbody() const;
  // The point on the collider nearest to point; point itself when inside.
  Vec3 ClosestPoint(Vec3 point) const;
  // World-space box around the shape at its current pose.
  Bounds GetBounds() const;
  // Order of registration with physics: queries and contact reports are
  // sorted by it. Fixed when the collider is first enabled.
  uint64_t Order() const { return _order; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeInfo& t);

 protected:
  // Shape parameters after world scale, in the collider's own frame.
  struct ScaledShape {
    Vec3 HalfExtents{0};  // box
    float Radius = 0;     // sphere, capsule
    float Height = 0;     // capsule: total height including the caps
    int Direction = 1;    // capsule axis: 0 X, 1 Y, 2 Z
  };
  virtual ScaledShape Scaled(Vec3 scale) const = 0;

 private:
  friend class physics_detail::PhysicsWorld;
  friend class Physics;
  std::unique_ptr<physics_detail::ColliderData> _data;
  uint64_t _order = 0;
};

}  // namespace eng
