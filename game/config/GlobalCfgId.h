#pragma once
// Keys of the global constants table (row ids of "GlobalCfg").
#include <cstdint>

namespace game {

enum class GlobalCfgId : int32_t {
  None = 0,
  UserInitCoinCnt = 101,    // coins of a new profile (IntValue)
  RiviveMaxHpFactor = 102,  // share of MaxHp restored on revive (FloatValue)
  HitForceFactor = 103,     // read by no feature
  PanDamageFactor = 104,    // damage a pan holder takes, per attacking weapon (IntArray, 7)
  PanDefXZForce = 105,      // horizontal knock-back a pan holder takes (IntArray, 7)
  PanDefYForce = 106,       // upward knock-back a pan holder takes (IntArray, 7)
};

}  // namespace game
