#pragma once
// Row of the table "BuffCfg": one row per buff offer; several rows may share a kind.
#include <string>

#include "engine/core/Json.h"
#include "game/config/BuffType.h"
#include "game/config/CfgEntry.h"

namespace game {

class BuffCfgCategory;

class BuffCfgEntry : public CfgEntry<BuffCfgEntry, BuffCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "BuffCfgEntry";

  std::string Name;
  std::string Desc;
  BuffType BType{};  // 0: no kind
  int BIntValue = 0;
  int BIntValue2 = 0;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(BuffCfgEntry, Id),
                      DB_JF(BuffCfgEntry, Name),
                      DB_JF(BuffCfgEntry, Desc),
                      DB_JF(BuffCfgEntry, BType),
                      DB_JF(BuffCfgEntry, BIntValue),
                      DB_JF(BuffCfgEntry, BIntValue2)};
  }
};

}  // namespace game
