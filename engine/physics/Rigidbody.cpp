/*
 * Passes a component's calls on to the Bullet body held in its BodyData, and copes with that body
 * not existing yet. Teleports write the Transform and the body together, while moves and linear
 * forces are stored in Pending fields for the next PhysicsWorld step; impulses and velocity
 * changes act on the body at once. Enabling registers with PhysicsWorld, and disabling or
 * destroying takes the body out again.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using physics_detail::FromBt;
using physics_detail::PhysicsWorld;
using physics_detail::ToBt;

namespace {
// Bad numbers never reach Bullet: they would spread through the whole world.
bool Finite(Vec3 v, const Rigidbody* rb, const char* what) {
  if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
  Log::Error(std::string("Rigidbody on ") + rb->GetGameObject()->Name() + ": ignored a non-finite " + what);
  return false;
}
// The length test also turns down a near-zero quaternion, which cannot be normalised; that case
// returns false without a log line.
bool Finite(Quat q, const Rigidbody* rb, const char* what) {
  return Finite(Vec3(q.x, q.y, q.z), rb, what) && Finite(Vec3(q.w, 0, 0), rb, what) && glm::length(q) > 1e-6f;
}
}  // namespace

Rigidbody::Rigidbody() : _data(std::make_unique<physics_detail::BodyData>()) {}

// Runs before _data is freed, so RemoveBody can still read it. OnDisable and OnDestroy call it
// too, so it must accept a body already removed.
Rigidbody::~Rigidbody() { PhysicsWorld::Get().RemoveBody(this); }

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }
void Rigidbody::OnDestroy() { PhysicsWorld::Get().RemoveBody(this); }

Vec3 Rigidbody::Velocity() const { return _data->Body ? FromBt(_data->Body->getLinearVelocity()) : Vec3(0); }

void Rigidbody::SetVelocity(Vec3 v) {
  if (!Finite(v, this, "velocity")) return;
  if (_data->Body && !IsKinematic) _data->Body->setLinearVelocity(ToBt(v) * _data->Body->getLinearFactor());
}

Vec3 Rigidbody::AngularVelocity() const {
  return _data->Body ? FromBt(_data->Body->getAngularVelocity()) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (!Finite(w, this, "angular velocity")) return;
  if (_data->Body && !IsKinematic) _data->Body->setAngularVelocity(ToBt(w) * _data->Body->getAngularFactor());
}

// The Transform wins when game code moved it since the last step: the body
// follows it at the next step anyway.
Vec3 Rigidbody::Position() const {
  const auto& b = *_data;
  Vec3 tp = GetTransform()->Position();
  // Once synced, any difference from SyncedPos, however small, counts as a move by game code.
  if (!b.Body || (b.Synced && tp != b.SyncedPos)) return tp;
  // The origin of RigidbodyPoseFrom, without its rotation.
  return FromBt(b.Body->getWorldTransform()(b.OffsetInverse.getOrigin()));
}

Quat Rigidbody::Rotation() const {
  const auto& b = *_data;
  Quat tq = GetTransform()->Rotation();
  if (!b.Body || (b.Synced && tq != b.SyncedRot)) return tq;
  return FromBt(physics_detail::RigidbodyPoseFrom(b.Body->getWorldTransform(), b).getRotation());
}

void Rigidbody::SetPosition(Vec3 p) {
  if (!Finite(p, this, "position")) return;
  auto& b = *_data;
  GetTransform()->SetPosition(p);
  // Drops an earlier MovePosition, which would otherwise override the teleport at the next step.
  b.PendingPos.reset();
  if (!b.Body) return;
  // The origin is replaced in the Rigidbody's frame, as Bullet's body may sit at an offset: with
  // Offset (0, 1, 0) and no rotation, p (0, 5, 0) puts it at (0, 6, 0).
  btTransform t = physics_detail::RigidbodyPoseFrom(b.Body->getWorldTransform(), b);
  t.setOrigin(ToBt(p));
  t = physics_detail::BodyPoseFrom(t, b);
  b.Body->setWorldTransform(t);
  // Bullet works out a kinematic body's velocity from the gap between these two transforms, so
  // moving one alone would turn the teleport into speed.
  b.Body->setInterpolationWorldTransform(t);
  // Read back rather than copied from p: a Transform under a parent may return a slightly
  // different value, and Position() compares exactly.
  b.SyncedPos = GetTransform()->Position();
  PhysicsWorld::Get().InvalidateQueries();
}

void Rigidbody::SetRotation(Quat q) {
  if (!Finite(q, this, "rotation")) return;
  auto& b = *_data;
  GetTransform()->SetRotation(q);
  b.PendingRot.reset();
  if (!b.Body) return;
  btTransform t = physics_detail::RigidbodyPoseFrom(b.Body->getWorldTransform(), b);
  // The turn is about the Rigidbody's origin, so an offset body swings round it: Offset (0, 1, 0)
  // turned 90 degrees about z lands at (-1, 0, 0) from that origin.
  t.setRotation(ToBt(GetTransform()->Rotation()));
  t = physics_detail::BodyPoseFrom(t, b);
  b.Body->setWorldTransform(t);
  b.Body->setInterpolationWorldTransform(t);
  b.SyncedRot = GetTransform()->Rotation();
  PhysicsWorld::Get().InvalidateQueries();
}

void Rigidbody::MovePosition(Vec3 p) {
  if (Finite(p, this, "position")) _data->PendingPos = ToBt(p);
}
void Rigidbody::MoveRotation(Quat q) {
  if (Finite(q, this, "rotation")) _data->PendingRot = ToBt(glm::normalize(q));
}

// Forces wait for the next step, where the mass in force then applies;
// impulses change the velocity at once with the mass as it is now.
void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  auto& b = *_data;
  btRigidBody* body = b.Body.get();
  if (!body || IsKinematic || !Finite(f, this, "force")) return;
  btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force: b.PendingForce += v; break;
    case ForceMode::Acceleration: b.PendingAcceleration += v; break;
    case ForceMode::Impulse:
      // The floor keeps a zero Mass from dividing by zero; an impulse of 10 on mass 2 adds 5.
      body->setLinearVelocity(body->getLinearVelocity() + v * body->getLinearFactor() / std::max(Mass, 1e-4f));
      break;
    case ForceMode::VelocityChange:
      body->setLinearVelocity(body->getLinearVelocity() + v * body->getLinearFactor());
      break;
  }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  btRigidBody* body = _data->Body.get();
  if (!body || IsKinematic || body->getInvMass() <= 0 || !Finite(t, this, "torque")) return;
  btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force: body->applyTorque(v); break;
    case ForceMode::Impulse: body->applyTorqueImpulse(v); break;
    case ForceMode::Acceleration:
      // Takes effect at once, as one fixed step's worth: 10 rad/s² with a 0.02 s step adds 0.2
      // rad/s.
      body->setAngularVelocity(body->getAngularVelocity() + v * Time::FixedDeltaTime() * body->getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      body->setAngularVelocity(body->getAngularVelocity() + v * body->getAngularFactor());
      break;
  }
}

void Rigidbody::Reflect(TypeInfo& t) {
  t.Field("Mass", &Rigidbody::Mass)
      .Field("IsKinematic", &Rigidbody::IsKinematic)
      .Field("UseGravity", &Rigidbody::UseGravity)
      .Field("Drag", &Rigidbody::Drag)
      .Field("AngularDrag", &Rigidbody::AngularDrag)
      .Field("Constraints", &Rigidbody::Constraints);
}

DB_REGISTER_COMPONENT(Rigidbody);

}  // namespace eng
