#pragma once
// Row of the table "PveBuffFactorCfg": chapter buff multipliers: id = chapter id x 1000 + level - 1.
#include <string>
#include <tuple>

#include "game/config/BuffFactorCfgShape.h"

namespace game {

class PveBuffFactorCfgCategory;

class PveBuffFactorCfgEntry : public BuffFactorCfgShape<PveBuffFactorCfgEntry, PveBuffFactorCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "PveBuffFactorCfgEntry";

  static constexpr auto JsonFields() { return ShapeFields(); }
};

}  // namespace game
