#pragma once
// The table "BuffFactorCfg" (endless mode buff multipliers: id = wave number - 1).
#include "game/config/CfgCategory.h"
#include "game/config/BuffFactorCfgEntry.h"

namespace game {

class BuffFactorCfgCategory : public CfgCategory<BuffFactorCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "BuffFactorCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"BuffFactorCfg"};
};

}  // namespace game
