/*
 * Measures the transform's movement at each physics step and averages the last two results. Start
 * must record a position first, because FixedUpdate measures against it.
 */
#include "game/actors/VelocityPoint.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/actors/ActorRoot.h"

namespace game {

DB_REGISTER_COMPONENT(VelocityPoint);

void VelocityPoint::Reflect(eng::TypeInfo& t) { t.Field("Owner", &VelocityPoint::Owner); }

eng::Vec3 VelocityPoint::Velocity() const {
  eng::Vec3 sum(0);
  for (const auto& v : velocities) sum += v;
  // The initial zeros count too: after a single step at speed 4 this reads 2.
  return sum / static_cast<float>(velocities.size());
}

void VelocityPoint::SetVelocity(eng::Vec3 v) {
  // Drops the oldest sample: [a, b] becomes [b, v].
  for (size_t i = 0; i + 1 < velocities.size(); ++i) velocities[i] = velocities[i + 1];
  velocities.back() = v;
}

void VelocityPoint::Start() { _oldPos = GetTransform()->Position(); }

void VelocityPoint::FixedUpdate() {
  const eng::Vec3 p = GetTransform()->Position();
  SetVelocity((p - _oldPos) / eng::Time::FixedDeltaTime());
  _oldPos = p;
}

}  // namespace game
