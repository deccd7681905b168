/*
 * Ties a collider component to the shared PhysicsWorld and answers pose questions about it.
 * Enabling registers it; disabling, destruction and the destructor all unregister it, and a
 * repeated removal returns early. The world keeps its working state in _data, which
 * AttachedRigidbody and GetBounds read back, while ClosestPoint works from the Transform directly.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

using physics_detail::PhysicsWorld;

Collider::Collider() : _data(std::make_unique<physics_detail::ColliderData>()) {}

Collider::~Collider() { PhysicsWorld::Get().RemoveCollider(this); }

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { PhysicsWorld::Get().RemoveCollider(this); }
void Collider::OnDestroy() { PhysicsWorld::Get().RemoveCollider(this); }

Rigidbody* Collider::AttachedRigidbody() const {
  // The body assigned by a physics step is reused; without one, the parents are searched upwards.
  if (_data->Registered && _data->Body) return _data->Body;
  for (const Transform* t = GetTransform(); t; t = t->Parent())
    if (auto* rb = t->GetGameObject()->GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
  return nullptr;
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
  const Transform* tf = GetTransform();
  if (!tf) return point;
  Quat rot = tf->Rotation();
  Vec3 scale = tf->LossyScale();
  ScaledShape s = Scaled(scale);
  Vec3 c = tf->Position() + rot * (Center * scale);
  // Scale is already in s, so distances in this frame remain world units.
  Vec3 local = glm::inverse(rot) * (point - c);
  Vec3 out = local;
  switch (Kind()) {
    case ColliderKind::Box: out = glm::clamp(local, -s.HalfExtents, s.HalfExtents); break;
    case ColliderKind::Sphere: {
      float d = glm::length(local);
      if (d > s.Radius) out = local * (s.Radius / d);
      break;
    }
    case ColliderKind::Capsule: {
      int axis = (s.Direction >= 0 && s.Direction <= 2) ? s.Direction : 1;
      float half = std::max(0.f, s.Height * 0.5f - s.Radius);
      Vec3 seg(0);
      // With Radius 0.5, Height 2 and axis Y, half is 0.5: local (2, 0.25, 0) gives seg (0, 0.25,
      // 0) and out (0.5, 0.25, 0).
      seg[axis] = glm::clamp(local[axis], -half, half);
      Vec3 v = local - seg;
      float d = glm::length(v);
      if (d > s.Radius) out = seg + v * (s.Radius / d);
      break;
    }
  }
  // Returning the argument itself avoids rounding from the trip through local space.
  if (out == local) return point;  // inside
  return c + rot * out;
}

Bounds Collider::GetBounds() const {
  auto& w = PhysicsWorld::Get();
  // The cached box may be older than the Transform, so it is refreshed before being read.
  w.RefreshCollider(const_cast<Collider*>(this));
  return {physics_detail::FromBt(_data->AabbMin()), physics_detail::FromBt(_data->AabbMax())};
}

void Collider::Reflect(TypeInfo& t) {
  t.Field("IsTrigger", &Collider::IsTrigger)
      .Field("Center", &Collider::Center)
      .Field("Friction", &Collider::Friction)
      .Field("Bounciness", &Collider::Bounciness);
}

DB_REGISTER_COMPONENT(Collider);

}  // namespace eng
