/*
 * Holds the buff multipliers of one endless wave as integers and describes them once, in
 * JsonFields, for code that handles rows by member name. Id 0 is wave 1 and id 9 is wave 10.
 */
#pragma once
// Row of the table "BuffFactorCfg": endless mode buff multipliers: id = wave number - 1.
#include <string>

#include "engine/core/Json.h"
#include "game/config/ICfgEntry.h"

namespace game {

class BuffFactorCfgEntry : public ICfgEntry {
 public:
  static constexpr std::string_view C_ClassName = "BuffFactorCfgEntry";

  // The fields follow the kinds of BuffType in order; a member missing from the row leaves 0.
  int AddAtk = 0;
  int AddMoveSpeed = 0;
  int AddMaxHp = 0;
  int HealHp = 0;
  int AddAttackSpeed = 0;
  int GotCoin = 0;
  // SuckBlood and Crit have two fields each, the other kinds one.
  int SuckBloodV1 = 0;
  int SuckBloodV2 = 0;
  int CritV1 = 0;
  int CritV2 = 0;

  std::string ToString() const override;
  CfgClass CategoryType() const override;

  // A new field must be added here too, or CfgCategory's FieldNames will not list it; Id stays
  // first.
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(BuffFactorCfgEntry, Id),
                      DB_JF(BuffFactorCfgEntry, AddAtk),
                      DB_JF(BuffFactorCfgEntry, AddMoveSpeed),
                      DB_JF(BuffFactorCfgEntry, AddMaxHp),
                      DB_JF(BuffFactorCfgEntry, HealHp),
                      DB_JF(BuffFactorCfgEntry, AddAttackSpeed),
                      DB_JF(BuffFactorCfgEntry, GotCoin),
                      DB_JF(BuffFactorCfgEntry, SuckBloodV1),
                      DB_JF(BuffFactorCfgEntry, SuckBloodV2),
                      DB_JF(BuffFactorCfgEntry, CritV1),
                      DB_JF(BuffFactorCfgEntry, CritV2)};
  }
};

}  // namespace game
