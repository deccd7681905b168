/*
 * Holds one row of whole-number buff columns per chapter level, with no name column. The id counts
 * levels from zero, unlike PveLevelCfg: chapter 2, level 1 is row 2000 here but row 2001 there, so
 * an id from one table must not be used in the other.
 */
#pragma once
// Row of the table "PveBuffFactorCfg": chapter buff multipliers: id = chapter id x 1000 + level - 1.
#include <string>

#include "engine/core/Json.h"
#include "game/config/ICfgEntry.h"

namespace game {

class PveBuffFactorCfgEntry : public ICfgEntry {
 public:
  static constexpr std::string_view C_ClassName = "PveBuffFactorCfgEntry";

  int AddAtk = 0;
  int AddMoveSpeed = 0;
  int AddMaxHp = 0;
  int HealHp = 0;
  int AddAttackSpeed = 0;
  int GotCoin = 0;
  // V1 and V2 are independent columns, as with CritV1 and CritV2 below.
  int SuckBloodV1 = 0;
  int SuckBloodV2 = 0;
  int CritV1 = 0;
  int CritV2 = 0;

  std::string ToString() const override;
  CfgClass CategoryType() const override;

  // Columns are matched by name, so renaming a member also renames its column in the table file.
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(PveBuffFactorCfgEntry, Id),
                      DB_JF(PveBuffFactorCfgEntry, AddAtk),
                      DB_JF(PveBuffFactorCfgEntry, AddMoveSpeed),
                      DB_JF(PveBuffFactorCfgEntry, AddMaxHp),
                      DB_JF(PveBuffFactorCfgEntry, HealHp),
                      DB_JF(PveBuffFactorCfgEntry, AddAttackSpeed),
                      DB_JF(PveBuffFactorCfgEntry, GotCoin),
                      DB_JF(PveBuffFactorCfgEntry, SuckBloodV1),
                      DB_JF(PveBuffFactorCfgEntry, SuckBloodV2),
                      DB_JF(PveBuffFactorCfgEntry, CritV1),
                      DB_JF(PveBuffFactorCfgEntry, CritV2)};
  }
};

}  // namespace game
