/*
 * A flat record of one wave: its own settings followed by four numbered NPC slots, each an id, a
 * count and a weapon. JsonFields ties the members to the table columns by name, and CategoryType
 * leads from a row back to its table.
 */
#pragma once
// Row of the table "LevelCfg": one row per endless wave: id = wave number.
#include <string>

#include "engine/core/Json.h"
#include "game/config/ICfgEntry.h"

namespace game {

class LevelCfgEntry : public ICfgEntry {
 public:
  static constexpr std::string_view C_ClassName = "LevelCfgEntry";

  std::string Name;
  int OverSwitchWeapon = 0;
  float AttrFactor = 0;
  int RewardCoinCnt = 0;
  // The slots are separate members, not an array, because each one is a named column of its own.
  int NPC1Id = 0;
  int NPC1Cnt = 0;
  int NPC1Weapon = 0;
  int NPC2Id = 0;
  int NPC2Cnt = 0;
  int NPC2Weapon = 0;
  int NPC3Id = 0;
  int NPC3Cnt = 0;
  int NPC3Weapon = 0;
  int NPC4Id = 0;
  int NPC4Cnt = 0;
  int NPC4Weapon = 0;

  std::string ToString() const override;
  CfgClass CategoryType() const override;

  // A new column needs both a member above and an entry here; Id is inherited but still has to be
  // listed, and comes first.
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(LevelCfgEntry, Id),
                      DB_JF(LevelCfgEntry, Name),
                      DB_JF(LevelCfgEntry, OverSwitchWeapon),
                      DB_JF(LevelCfgEntry, AttrFactor),
                      DB_JF(LevelCfgEntry, RewardCoinCnt),
                      DB_JF(LevelCfgEntry, NPC1Id),
                      DB_JF(LevelCfgEntry, NPC1Cnt),
                      DB_JF(LevelCfgEntry, NPC1Weapon),
                      DB_JF(LevelCfgEntry, NPC2Id),
                      DB_JF(LevelCfgEntry, NPC2Cnt),
                      DB_JF(LevelCfgEntry, NPC2Weapon),
                      DB_JF(LevelCfgEntry, NPC3Id),
                      DB_JF(LevelCfgEntry, NPC3Cnt),
                      DB_JF(LevelCfgEntry, NPC3Weapon),
                      DB_JF(LevelCfgEntry, NPC4Id),
                      DB_JF(LevelCfgEntry, NPC4Cnt),
                      DB_JF(LevelCfgEntry, NPC4Weapon)};
  }
};

}  // namespace game
