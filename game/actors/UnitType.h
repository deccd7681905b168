#pragma once
// Kinds of destructible scene unit; only home units heal themselves.
#include <cstdint>

namespace game {

enum class UnitType : int32_t { Obstacle = 0, Home = 1 };

}  // namespace game
