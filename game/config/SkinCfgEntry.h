#pragma once
// Row of the table "SkinCfg": one row per character skin, ordered by id.
#include <string>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

class SkinCfgCategory;

class SkinCfgEntry : public CfgEntry<SkinCfgEntry, SkinCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "SkinCfgEntry";

  int NeedLv = 0;
  std::string Name;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(SkinCfgEntry, Id),
                      DB_JF(SkinCfgEntry, NeedLv),
                      DB_JF(SkinCfgEntry, Name)};
  }
};

}  // namespace game
