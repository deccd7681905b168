#pragma once
// Row of the table "NPCCfg": one row per duck kind: id = skin group x 1000 + variant.
#include <string>

#include "engine/core/Json.h"
#include "game/config/ICfgEntry.h"

namespace game {

class NPCCfgEntry : public ICfgEntry {
 public:
  static constexpr std::string_view C_ClassName = "NPCCfgEntry";

  std::string Name;
  int MaxHp = 0;
  int Atk = 0;
  int MoveSpeed = 0;
  int TurnSpeed = 0;
  int AttackSpeed = 0;

  std::string ToString() const override;
  CfgClass CategoryType() const override;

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
