#pragma once
// The table "BuffCfg" (one row per buff offer; several rows may share a kind).
#include "game/config/CfgCategory.h"
#include "game/config/BuffCfgEntry.h"

namespace game {

class BuffCfgCategory : public CfgCategory<BuffCfgEntry> {
 public:
  static constexpr std::string_view C_ClassName = "BuffCfgCategory";
  static constexpr CfgAttribute C_CfgAttribute{"BuffCfg"};
};

}  // namespace game
