#pragma once
// The table "SkinCfg" (one row per character skin, ordered by id).
#include "game/config/CfgCategory.h"
#include "game/config/SkinCfgEntry.h"

namespace game {

class SkinCfgCategory : public CfgCategory<SkinCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "SkinCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"SkinCfg"};
};

}  // namespace game
