#pragma once
// Who an actor is. The agent component sets it when it is created.
#include <cstdint>

namespace game {

enum class ActorType : int32_t {
  None = 0,    // not yet claimed by an agent
  Master = 1,  // the player's character
  NPC = 2,     // a duck
  Boss = 3,    // the chapter boss
  Unit = 4,    // a destructible scene unit
};

}  // namespace game
