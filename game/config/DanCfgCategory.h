#pragma once
// The table "DanCfg" (rank bands; loaded, read by no feature).
#include "game/config/CfgCategory.h"
#include "game/config/DanCfgEntry.h"

namespace game {

class DanCfgCategory : public CfgCategory<DanCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "DanCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"DanCfg"};
};

}  // namespace game
