/*
 * Kills an actor when a collider on its own object enters the trigger; actors already dying are
 * skipped, so ForceDie is not repeated.
 */
#include "game/actors/DieArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/actors/ActorRoot.h"

namespace game {

DB_REGISTER_COMPONENT(DieArea);

void DieArea::OnTriggerEnter(eng::Collider* other) {
  if (!other) return;
  if (auto* actor = other->GetGameObject()->GetComponent<ActorRoot>())
    if (!actor->IsDying) actor->ForceDie();
}

}  // namespace game
