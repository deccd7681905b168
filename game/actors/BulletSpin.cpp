/*
 * Turns the object by DegreesPerSecond every frame, scaled by the frame time so the spin rate does
 * not depend on the frame rate.
 */
#include "game/actors/BulletSpin.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

DB_REGISTER_COMPONENT(BulletSpin);

void BulletSpin::Reflect(eng::TypeInfo& t) { t.Field("DegreesPerSecond", &BulletSpin::DegreesPerSecond); }

void BulletSpin::Update() { GetTransform()->Rotate(DegreesPerSecond * eng::Time::DeltaTime()); }

}  // namespace game
