#pragma once
// A weapon's id is its type's value; the family (id / 100 * 100) picks the
// skill and the animation set.
#include <cstdint>

namespace game {

enum class WeaponType : int32_t {
  None = 0,
  Boxglove = 101,     // fist
  Besom = 201,        // broom
  Shovel = 301,
  Brick = 401,        // thrown
  Watermelon = 501,   // lobbed, bursts
  BambooSpear = 601,  // bamboo pole
  Pan = 701,          // blocks most blows
};

inline constexpr int WeaponFamily(int weaponId) { return weaponId / 100 * 100; }

}  // namespace game
