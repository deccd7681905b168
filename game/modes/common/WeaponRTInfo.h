#pragma once
// How one weapon's model sits in a render-texture image (camera size and the
// model's placement), authored per window; a weapon without an entry keeps
// the image's own settings.
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/MathTypes.h"

namespace game {

struct WeaponRTInfo {
  int32_t WeaponId = 0;
  float OthSize = 0.6f;
  eng::Vec3 Pos{0, 0, 10};
  eng::Vec3 Scale{1, 1, 1};
  eng::Vec3 Rotate{0, 0, 0};
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(WeaponRTInfo, WeaponId), DB_JF(WeaponRTInfo, OthSize), DB_JF(WeaponRTInfo, Pos),
                      DB_JF(WeaponRTInfo, Scale), DB_JF(WeaponRTInfo, Rotate)};
  }
  static const WeaponRTInfo* Find(const std::vector<WeaponRTInfo>& list, int weaponId) {
    for (const WeaponRTInfo& i : list)
      if (i.WeaponId == weaponId) return &i;
    return nullptr;
  }
};

}  // namespace game
