#pragma once
// The table "GlobalCfg" (global constants: id = a GlobalCfgId).
#include "game/config/CfgCategory.h"
#include "game/config/GlobalCfgEntry.h"

namespace game {

class GlobalCfgCategory : public CfgCategory<GlobalCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "GlobalCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"GlobalCfg"};
};

}  // namespace game
