#pragma once
// Row of the table "DanCfg": rank bands; loaded, read by no feature.
#include <string>

#include "engine/core/Json.h"
#include "game/config/ICfgEntry.h"

namespace game {

class DanCfgEntry : public ICfgEntry {
 public:
  static constexpr std::string_view C_ClassName = "DanCfgEntry";

  std::string Name;
  int MinLevel = 0;
  int MaxLevel = 0;

  std::string ToString() const override;
  CfgClass CategoryType() const override;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(DanCfgEntry, Id),
                      DB_JF(DanCfgEntry, Name),
                      DB_JF(DanCfgEntry, MinLevel),
                      DB_JF(DanCfgEntry, MaxLevel)};
  }
};

}  // namespace game
