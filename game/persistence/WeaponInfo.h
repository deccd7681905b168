#pragma once
// One weapon's state in the saved profile.
#include <tuple>

#include "engine/core/Json.h"

namespace game {

struct WeaponInfo {
  int WeaponId = 0;
  bool IsOwn = false;
  int Level = 1;  // from 1; a stored 0 (or less) reads as 1

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(WeaponInfo, WeaponId), DB_JF(WeaponInfo, IsOwn), DB_JF(WeaponInfo, Level)};
  }
};

}  // namespace game
