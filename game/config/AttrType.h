#pragma once
// Names the attribute rows of the character and weapon windows.
#include <cstdint>

namespace game {

enum class AttrType : int32_t {
  Atk = 0,
  AttackInterval = 1,
  AttackDis = 2,
  PunchXZForce = 3,
  PunchYForce = 4,
  MoveSpeed = 5,
  TurnSpeed = 6,
  AttackSpeed = 7,
  MaxHp = 8,
};

}  // namespace game
