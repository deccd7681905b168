#pragma once
// The table "ActorCfg" (one row per character level: id = actor id x 1000 + level).
#include "game/config/CfgCategory.h"
#include "game/config/ActorCfgEntry.h"

namespace game {

class ActorCfgCategory : public CfgCategory<ActorCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "ActorCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"ActorCfg"};
};

}  // namespace game
