#pragma once
// The player character's states. SelWeapon has no state object and is never
// switched to.
#include <cstdint>

namespace game {

enum class MasterStateType : int32_t {
  None = 0,  // before the first switch
  Home = 1,
  Born = 2,
  SelWeapon = 3,
  Idle = 4,
  Move = 5,
  Attack = 6,
  Laugh = 7,
  BeHit = 8,
  Dying = 9,
  AttackCd = 10,
  Pause = 11,
};

}  // namespace game
