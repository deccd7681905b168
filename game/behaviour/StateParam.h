#pragma once
// What a behaviour state is entered with: nothing, a target actor (the
// player's attack), an animation name (the hit states) or an attack choice
// (the boss's chase).
#include <string>
#include <variant>

#include "engine/core/Object.h"

namespace game {

class ActorRoot;

using StateParam = std::variant<std::monostate, eng::Ref<ActorRoot>, std::string, int>;

}  // namespace game
