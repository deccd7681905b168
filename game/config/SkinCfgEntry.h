#pragma once
// Row of the table "SkinCfg": one row per character skin, ordered by id.
#include <string>

#include "engine/core/Json.h"
#include "game/config/ICfgEntry.h"

namespace game {

class SkinCfgEntry : public ICfgEntry {
 public:
  static constexpr std::string_view C_ClassName = "SkinCfgEntry";

  int NeedLv = 0;
  std::string Name;

  std::string ToString() const override;
  CfgClass CategoryType() const override;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(SkinCfgEntry, Id),
                      DB_JF(SkinCfgEntry, NeedLv),
                      DB_JF(SkinCfgEntry, Name)};
  }
};

}  // namespace game
