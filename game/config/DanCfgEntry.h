#pragma once
// Row of the table "DanCfg": rank bands; loaded, read by no feature.
#include <string>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

class DanCfgCategory;

class DanCfgEntry : public CfgEntry<DanCfgEntry, DanCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "DanCfgEntry";

  std::string Name;
  int MinLevel = 0;
  int MaxLevel = 0;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(DanCfgEntry, Id),
                      DB_JF(DanCfgEntry, Name),
                      DB_JF(DanCfgEntry, MinLevel),
                      DB_JF(DanCfgEntry, MaxLevel)};
  }
};

}  // namespace game
