#pragma once
// A velocity smoothed over the last two physics steps.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {
class TypeInfo;
}

namespace game {

class ActorRoot;

class VelocityPoint : public eng::Component {
 public:
  eng::Ref<ActorRoot> Owner;  // authored, not consulted
  std::array<eng::Vec3, 2> velocities{eng::Vec3(0), eng::Vec3(0)};  // oldest first
  eng::Vec3 _oldPos{0};

  // Read: the average of the samples. Write: shift in a new sample.
  eng::Vec3 Velocity() const;
  void SetVelocity(eng::Vec3 v);

  static void Reflect(eng::TypeInfo& t);
  void Start() override;
  void FixedUpdate() override;
};

}  // namespace game
