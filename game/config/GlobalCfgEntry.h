#pragma once
// Row of the table "GlobalCfg": global constants: id = a GlobalCfgId.
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

class GlobalCfgCategory;

class GlobalCfgEntry : public CfgEntry<GlobalCfgEntry, GlobalCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "GlobalCfgEntry";

  std::string Name;
  // Nothing in the row marks which column is meant; key 101 is read here, key 102 from FloatValue.
  int IntValue = 0;
  float FloatValue = 0;
  std::vector<int> IntArray;
  std::string StrValue;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(GlobalCfgEntry, Id),
                      DB_JF(GlobalCfgEntry, Name),
                      DB_JF(GlobalCfgEntry, IntValue),
                      DB_JF(GlobalCfgEntry, FloatValue),
                      DB_JF(GlobalCfgEntry, IntArray),
                      DB_JF(GlobalCfgEntry, StrValue)};
  }
};

}  // namespace game
