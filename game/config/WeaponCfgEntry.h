/*
 * Describes a weapon apart from its levels: its texts, how it is unlocked and three factors,
 * exposed to the JSON reader through JsonFields.
 */
#pragma once
// Row of the table "WeaponCfg": one row per weapon: id = weapon id.
#include <string>

#include "engine/core/Json.h"
#include "game/config/WeaponUnlockType.h"
#include "game/config/CfgEntry.h"

namespace game {

class WeaponCfgCategory;

class WeaponCfgEntry : public CfgEntry<WeaponCfgEntry, WeaponCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "WeaponCfgEntry";

  std::string Name;
  std::string Desc;
  WeaponUnlockType UnlockType = WeaponUnlockType::None;
  // Its meaning follows UnlockType: WinLevel with 5 asks for endless wave 5 or a later one, Buy
  // with 500 asks for 500 coins.
  int UnlockParam = 0;
  float NPCForceXZFactor = 0;
  float NPCForceYFactor = 0;
  float AtkFactor = 0;

  // The entries carry the members' own names, so renaming a member also changes its JSON key.
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(WeaponCfgEntry, Id),
                      DB_JF(WeaponCfgEntry, Name),
                      DB_JF(WeaponCfgEntry, Desc),
                      DB_JF(WeaponCfgEntry, UnlockType),
                      DB_JF(WeaponCfgEntry, UnlockParam),
                      DB_JF(WeaponCfgEntry, NPCForceXZFactor),
                      DB_JF(WeaponCfgEntry, NPCForceYFactor),
                      DB_JF(WeaponCfgEntry, AtkFactor)};
  }
};

}  // namespace game
