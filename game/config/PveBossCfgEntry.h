#pragma once
// Row of the table "PveBossCfg": one row per chapter: id = chapter id.
#include <string>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

class PveBossCfgCategory;

class PveBossCfgEntry : public CfgEntry<PveBossCfgEntry, PveBossCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "PveBossCfgEntry";

  std::string Name;
  int MaxHp = 0;
  int Atk = 0;
  // Fractional, unlike the whole-number MaxHp and Atk beside it.
  float AttackCd = 0;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(PveBossCfgEntry, Id),
                      DB_JF(PveBossCfgEntry, Name),
                      DB_JF(PveBossCfgEntry, MaxHp),
                      DB_JF(PveBossCfgEntry, Atk),
                      DB_JF(PveBossCfgEntry, AttackCd)};
  }
};

}  // namespace game
