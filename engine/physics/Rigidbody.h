#pragma once
// A simulated body. Colliders on its object and on children without a body
// of their own make up its shape. The body is stepped with the engine's fixed
// step; after each step its pose is written to the Transform, and a Transform
// moved by game code between steps carries the body with it (a teleport that
// keeps the velocity).
//
// Force modes, for one fixed step dt:
//   Force          velocity += f / mass * dt   (applied over the next step)
//   Acceleration   velocity += a * dt          (mass ignored)
//   Impulse        velocity += j / mass        (at once)
//   VelocityChange velocity += v               (at once, mass ignored)
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {

class TypeInfo;
namespace physics_detail {
struct BodyData;
class PhysicsWorld;
}  // namespace physics_detail

enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Flags for Rigidbody::Constraints; combine with |.
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezePosition = 14,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezeRotation = 112,
    FreezeAll = 126,
  };
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Read at every step, so they may be changed at any time.
  float Mass = 1;
  bool IsKinematic = false;
  bool UseGravity = true;
  float Drag = 0;            // linear: velocity *= 1 / (1 + Drag * dt) per step
  float AngularDrag = 0.05f;
  int Constraints = RigidbodyConstraints::None;  // flags; FreezeRotationX | FreezeRotationZ keeps a character upright

  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(Vec3 w);

  // The body's pose (which the Transform shows after each step).
  Vec3 Position() const;
  Quat Rotation() const;
  // Teleport at once; the velocity is kept.
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  // Hand a target pose to the body for the next step. A kinematic body
  // travels there (pushing what it meets); a dynamic one is put there and
  // keeps its velocity, so a push it received still carries it.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  void AddForce(Vec3 f, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 t, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  static void Reflect(TypeInfo& t);

 private:
  friend class physics_detail::PhysicsWorld;
  std::unique_ptr<physics_detail::BodyData> _data;
  uint64_t _order = 0;
};

}  // namespace eng
