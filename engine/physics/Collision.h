#pragma once
// What a contact callback is told about the other side of a contact.
#include <vector>

#include "engine/core/MathTypes.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;

struct ContactPoint {
  Vec3 Point{0};   // world position, midway between the two surfaces
  Vec3 Normal{0};  // world direction from the other collider towards this one
  float Separation = 0;  // negative while the surfaces overlap
};

// Handed to OnCollisionEnter. The pointers are live for the duration of the
// callback; keep a Ref<> to hold on to them longer.
struct Collision {
  Collider* Other = nullptr;             // the collider touched
  Rigidbody* OtherRigidbody = nullptr;   // its body, if it has one
  GameObject* OtherObject = nullptr;     // the object carrying Other
  Collider* Self = nullptr;              // the receiving side's collider
  Vec3 RelativeVelocity{0};              // other's velocity minus ours at the contact
  Vec3 Impulse{0};                       // total impulse the solver applied to us
  std::vector<ContactPoint> Contacts;
};

}  // namespace eng
