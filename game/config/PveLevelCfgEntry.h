#pragma once
// Row of the table "PveLevelCfg": one row per chapter level: id = chapter id x 1000 + level.
#include <string>
#include <tuple>

#include "game/config/LevelCfgShape.h"

namespace game {

class PveLevelCfgCategory;

class PveLevelCfgEntry : public LevelCfgShape<PveLevelCfgEntry, PveLevelCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "PveLevelCfgEntry";

  // Has no counterpart in LevelCfgEntry.
  int RecommendWeapon = 0;

  static constexpr auto JsonFields() {
    return std::tuple_cat(ShapeFields(), std::tuple{DB_JF(PveLevelCfgEntry, RecommendWeapon)});
  }
};

}  // namespace game
