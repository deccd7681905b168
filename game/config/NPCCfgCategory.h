#pragma once
// The table "NPCCfg" (one row per duck kind: id = skin group x 1000 + variant).
#include "game/config/CfgCategory.h"
#include "game/config/NPCCfgEntry.h"

namespace game {

class NPCCfgCategory : public CfgCategory<NPCCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "NPCCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"NPCCfg"};
};

}  // namespace game
