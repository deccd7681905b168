/*
 * Declares one table row as plain members, and JsonFields pairs them with their JSON names so that
 * generic table code can handle the row.
 */
#pragma once
// Row of the table "ActorCfg": one row per character level: id = actor id x 1000 + level.
#include <string>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

// Only declared, because the table's own header includes this one.
class ActorCfgCategory;

class ActorCfgEntry : public CfgEntry<ActorCfgEntry, ActorCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "ActorCfgEntry";

  int UpLvCoinCnt = 0;
  std::string Name;
  int MaxHp = 0;
  int Atk = 0;
  int MoveSpeed = 0;
  int TurnSpeed = 0;
  int AttackSpeed = 0;

  // FieldNames reports the members in this order, so Id has to stay first.
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(ActorCfgEntry, Id),
                      DB_JF(ActorCfgEntry, UpLvCoinCnt),
                      DB_JF(ActorCfgEntry, Name),
                      DB_JF(ActorCfgEntry, MaxHp),
                      DB_JF(ActorCfgEntry, Atk),
                      DB_JF(ActorCfgEntry, MoveSpeed),
                      DB_JF(ActorCfgEntry, TurnSpeed),
                      DB_JF(ActorCfgEntry, AttackSpeed)};
  }
};

}  // namespace game
