#pragma once
// The table "WeaponLvCfg" (one row per weapon and level: id = weapon id x 1000 + level).
#include "game/config/CfgCategory.h"
#include "game/config/WeaponLvCfgEntry.h"

namespace game {

class WeaponLvCfgCategory : public CfgCategory<WeaponLvCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "WeaponLvCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"WeaponLvCfg"};
};

}  // namespace game
