#pragma once
// Kind of a buff row (BType); stored as an integer in the table files.
#include <cstdint>

namespace game {

enum class BuffType : int32_t {
  AddAtk = 1,
  AddMoveSpeed = 2,
  AddMaxHp = 3,
  HealHp = 4,
  AddAttackSpeed = 5,
  GotCoin = 6,
  SuckBlood = 7,
  Crit = 8,
  Cnt = 9,  // end marker after the last kind; not a buff
};

}  // namespace game
