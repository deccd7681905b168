#include "game/modes/endless/ArenaCameraTarget.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace game {

DB_REGISTER_COMPONENT(ArenaCameraTarget);

void ArenaCameraTarget::Reflect(eng::TypeInfo& t) {
  t.Field("Target", &ArenaCameraTarget::Target).Field("MinY", &ArenaCameraTarget::MinY);
}

void ArenaCameraTarget::Start() { Follow(); }

// Physics has moved the player by now; the cameras frame in LateUpdate.
void ArenaCameraTarget::Update() { Follow(); }

void ArenaCameraTarget::Follow() {
  eng::Transform* target = Target.Get();
  if (!target) return;
  eng::Vec3 p = target->Position();
  p.y = std::max(p.y, MinY);
  GetTransform()->SetPosition(p);
}

}  // namespace game
