#pragma once
// Base of the behaviour agents (player, duck, boss): the calls ActorRoot
// makes on whichever agent slots are filled. A concrete agent sets
// Owner->AType and fills its slot on the actor when it is created.
#include <string>

#include "engine/core/Component.h"
#include "game/actors/ActorHit.h"

namespace game {

class ActorRoot;

class ActorAgent : public eng::Component {
 public:
  // A blow arrives. Push the actor, switch to a hit state, or set damage to
  // 0 (for example while no level runs); what is left lands.
  virtual void OnTakeHit(const ActorHit& hit, int& damage) {}
  // ActorRoot::Born (player and ducks).
  virtual void OnBorn(const std::string& name) {}
  // Hit points reached 0, or a forced death: switch to the dying state.
  virtual void EnterDying() {}
};

}  // namespace game
