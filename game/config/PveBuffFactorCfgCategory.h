#pragma once
// The table "PveBuffFactorCfg" (chapter buff multipliers: id = chapter id x 1000 + level - 1).
#include "game/config/CfgCategory.h"
#include "game/config/PveBuffFactorCfgEntry.h"

namespace game {

class PveBuffFactorCfgCategory : public CfgCategory<PveBuffFactorCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "PveBuffFactorCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"PveBuffFactorCfg"};
};

}  // namespace game
