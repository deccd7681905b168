#pragma once
// The table "WeaponCfg" (one row per weapon: id = weapon id).
#include "game/config/CfgCategory.h"
#include "game/config/WeaponCfgEntry.h"

namespace game {

class WeaponCfgCategory : public CfgCategory<WeaponCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "WeaponCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"WeaponCfg"};
};

}  // namespace game
