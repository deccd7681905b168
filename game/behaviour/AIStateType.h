#pragma once
// The duck's states. As the result of an evaluation None means stay.
#include <cstddef>
#include <cstdint>

namespace game {

enum class AIStateType : int32_t {
  None = 0,
  Born = 1,
  Idle = 2,
  Chase = 3,
  PreAttack = 4,
  Attack = 5,
  Dying = 6,
  BeHit = 7,
  Pause = 8,
};

// Equality and hash of the agents' state maps: a type is its number. One
// shared instance serves every agent.
struct AIStateTypeComparer {
  bool operator()(AIStateType a, AIStateType b) const { return static_cast<int32_t>(a) == static_cast<int32_t>(b); }
  size_t operator()(AIStateType t) const { return static_cast<size_t>(static_cast<int32_t>(t)); }
  static const AIStateTypeComparer Comparer;
};

inline const AIStateTypeComparer AIStateTypeComparer::Comparer{};

}  // namespace game
