/*
 * Counts the living ducks on each update and, after an unbroken stretch with one or two left,
 * calls them once; Reset arms it again.
 */
#include "game/modes/common/LastDucksCall.h"

#include <string>

#include "engine/core/Log.h"
#include "game/actors/ActorRoot.h"
#include "game/behaviour/NpcAgent.h"

namespace game {

void LastDucksCall::Reset() {
  _since = 0;
  _called = false;
}

bool LastDucksCall::Update(float dt, const std::vector<eng::Ref<ActorRoot>>& ducks, int waveTotal) {
  if (_called) return false;
  int alive = 0;
  for (const auto& d : ducks)
    if (const ActorRoot* a = d.Get(); a && !a->IsDying) ++alive;
  // A wave of two or fewer is all "last ducks" from the start: no call.
  if (alive == 0 || alive > C_Last || waveTotal <= C_Last) {
    // The stretch must be unbroken: after four seconds with two ducks, one frame with three living
    // ducks starts the count from zero again.
    _since = 0;
    return false;
  }
  _since += dt;
  if (_since < C_After) return false;
  _called = true;
  for (const auto& d : ducks)
    if (ActorRoot* a = d.Get(); a && !a->IsDying)
      if (auto* agent = dynamic_cast<NpcAgent*>(a->NpcAgent.Get())) agent->CallToPlayer();
  eng::Log::Info("fight: the last " + std::to_string(alive) + " ducks of the wave come to the player");
  return true;
}

}  // namespace game
