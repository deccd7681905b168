#pragma once
// Scene queries and world settings.
//
// Queries look at every enabled collider on an active object that is not
// being destroyed, triggers included, whose object's layer is in layerMask.
// They read the colliders' poses from their Transforms at the first query of
// each frame and the first query after each physics step; moves made between
// two queries of one frame show from the next frame (new and removed
// colliders and Rigidbody::SetPosition show at once). SyncTransforms()
// refreshes on demand.
// Results come in the order colliders were first enabled (Collider::Order),
// oldest first; the same scene always answers the same list.
#include <cstdint>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicsLayers.h"

namespace eng {

class Collider;
class Rigidbody;

struct RaycastHit {
  Collider* Hit = nullptr;
  Vec3 Point{0};
  Vec3 Normal{0};
  float Distance = 0;
};

class Physics {
 public:
  static std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat(1, 0, 0, 0),
                                           uint32_t layerMask = PhysicsLayers::C_AllLayers);
  static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                              uint32_t layerMask = PhysicsLayers::C_AllLayers);
  // The nearest collider along the ray within maxDistance. A ray that starts
  // inside a collider does not report that one.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance = 1e30f,
                      uint32_t layerMask = PhysicsLayers::C_AllLayers);

  // The next query reads every collider's pose from its Transform again.
  static void SyncTransforms();

  static Vec3 Gravity();
  static void SetGravity(Vec3 g);

  // One fixed step of the simulation followed by the contact callbacks. The
  // engine calls it after FixedUpdate; tests and tools may call it directly.
  static void Simulate(float dt);

  // Bodies and static colliders currently simulated (diagnostics, tests).
  static int BodyCount();
  // Times any body was built again around its colliders since start (a
  // rebuild takes the body out of the world, so its contacts start cold).
  static uint64_t BodyRebuilds();
};

}  // namespace eng
