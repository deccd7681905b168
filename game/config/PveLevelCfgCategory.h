#pragma once
// The table "PveLevelCfg" (one row per chapter level: id = chapter id x 1000 + level).
#include "game/config/CfgCategory.h"
#include "game/config/PveLevelCfgEntry.h"

namespace game {

class PveLevelCfgCategory : public CfgCategory<PveLevelCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "PveLevelCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"PveLevelCfg"};
};

}  // namespace game
