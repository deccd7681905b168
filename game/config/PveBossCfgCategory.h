#pragma once
// The table "PveBossCfg" (one row per chapter: id = chapter id).
#include "game/config/CfgCategory.h"
#include "game/config/PveBossCfgEntry.h"

namespace game {

class PveBossCfgCategory : public CfgCategory<PveBossCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "PveBossCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"PveBossCfg"};
};

}  // namespace game
