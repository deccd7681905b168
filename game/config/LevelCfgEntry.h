#pragma once
// Row of the table "LevelCfg": one row per endless wave: id = wave number.
#include <string>
#include <tuple>

#include "game/config/LevelCfgShape.h"

namespace game {

class LevelCfgCategory;

class LevelCfgEntry : public LevelCfgShape<LevelCfgEntry, LevelCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "LevelCfgEntry";

  static constexpr auto JsonFields() { return ShapeFields(); }
};

}  // namespace game
