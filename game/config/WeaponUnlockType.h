#pragma once
// How a weapon that is not owned becomes owned (UnlockType of a weapon row).
#include <cstdint>

namespace game {

enum class WeaponUnlockType : int32_t {
  None = 0,      // not through the weapon windows
  OwnByAd = 1,   // by watching a rewarded ad
  TryByAd = 2,   // not through the weapon windows; can be tried after an ad
  WinLevel = 3,  // by finishing endless wave UnlockParam or a later one
  Buy = 4,       // by paying UnlockParam coins
};

}  // namespace game
