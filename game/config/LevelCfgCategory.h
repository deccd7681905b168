#pragma once
// The table "LevelCfg" (one row per endless wave: id = wave number).
#include "game/config/CfgCategory.h"
#include "game/config/LevelCfgEntry.h"

namespace game {

class LevelCfgCategory : public CfgCategory<LevelCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "LevelCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"LevelCfg"};
};

}  // namespace game
