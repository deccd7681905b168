#pragma once
// The boss's states. Move, Attack and BeHit have no state object and are
// never entered.
#include <cstdint>

namespace game {

enum class BossStateType : int32_t {
  None = 0,
  Idle = 1,
  Move = 2,
  Attack = 3,
  BeHit = 4,
  Dying = 5,
  Patrol = 6,
  Chase = 7,
  AttackCd = 8,
  AttackLongView = 9,    // the throw
  AttackShortView = 10,  // the pan swing
  AttackShortRotate = 11,  // the spin
};

}  // namespace game
