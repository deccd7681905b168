#pragma once
// Row of the table "BuffFactorCfg": endless mode buff multipliers: id = wave number - 1.
#include <string>
#include <tuple>

#include "game/config/BuffFactorCfgShape.h"

namespace game {

class BuffFactorCfgCategory;

class BuffFactorCfgEntry : public BuffFactorCfgShape<BuffFactorCfgEntry, BuffFactorCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "BuffFactorCfgEntry";

  static constexpr auto JsonFields() { return ShapeFields(); }
};

}  // namespace game
