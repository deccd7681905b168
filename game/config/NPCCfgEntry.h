#pragma once
// Row of the table "NPCCfg": one row per duck kind: id = skin group x 1000 + variant.
#include <string>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

class NPCCfgCategory;

class NPCCfgEntry : public CfgEntry<NPCCfgEntry, NPCCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "NPCCfgEntry";

  std::string Name;
  int MaxHp = 0;
  int Atk = 0;
  int MoveSpeed = 0;
  int TurnSpeed = 0;
  int AttackSpeed = 0;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(NPCCfgEntry, Id),
                      DB_JF(NPCCfgEntry, Name),
                      DB_JF(NPCCfgEntry, MaxHp),
                      DB_JF(NPCCfgEntry, Atk),
                      DB_JF(NPCCfgEntry, MoveSpeed),
                      DB_JF(NPCCfgEntry, TurnSpeed),
                      DB_JF(NPCCfgEntry, AttackSpeed)};
  }
};

}  // namespace game
