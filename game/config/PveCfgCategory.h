#pragma once
// The table "PveCfg" (one row per chapter, in the order the chapter list shows them).
#include "game/config/CfgCategory.h"
#include "game/config/PveCfgEntry.h"

namespace game {

class PveCfgCategory : public CfgCategory<PveCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "PveCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"PveCfg"};
};

}  // namespace game
