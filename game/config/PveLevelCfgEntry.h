/*
 * Describes one chapter level with the same columns as a LevelCfg row plus RecommendWeapon. The
 * two types share only ICfgEntry as a base, so a change to the NPC slots or rewards that should
 * apply to both modes has to be made in both classes. The id packs chapter and level together:
 * chapter 3, level 12 is row 3012.
 */
#pragma once
// Row of the table "PveLevelCfg": one row per chapter level: id = chapter id x 1000 + level.
#include <string>

#include "engine/core/Json.h"
#include "game/config/ICfgEntry.h"

namespace game {

class PveLevelCfgEntry : public ICfgEntry {
 public:
  static constexpr std::string_view C_ClassName = "PveLevelCfgEntry";

  std::string Name;
  int OverSwitchWeapon = 0;
  float AttrFactor = 0;
  int RewardCoinCnt = 0;
  // Four slots of id, count and weapon; a fifth would need three more members and three more
  // entries in JsonFields.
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
  // Has no counterpart in LevelCfgEntry.
  int RecommendWeapon = 0;

  std::string ToString() const override;
  CfgClass CategoryType() const override;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(PveLevelCfgEntry, Id),
                      DB_JF(PveLevelCfgEntry, Name),
                      DB_JF(PveLevelCfgEntry, OverSwitchWeapon),
                      DB_JF(PveLevelCfgEntry, AttrFactor),
                      DB_JF(PveLevelCfgEntry, RewardCoinCnt),
                      DB_JF(PveLevelCfgEntry, NPC1Id),
                      DB_JF(PveLevelCfgEntry, NPC1Cnt),
                      DB_JF(PveLevelCfgEntry, NPC1Weapon),
                      DB_JF(PveLevelCfgEntry, NPC2Id),
                      DB_JF(PveLevelCfgEntry, NPC2Cnt),
                      DB_JF(PveLevelCfgEntry, NPC2Weapon),
                      DB_JF(PveLevelCfgEntry, NPC3Id),
                      DB_JF(PveLevelCfgEntry, NPC3Cnt),
                      DB_JF(PveLevelCfgEntry, NPC3Weapon),
                      DB_JF(PveLevelCfgEntry, NPC4Id),
                      DB_JF(PveLevelCfgEntry, NPC4Cnt),
                      DB_JF(PveLevelCfgEntry, NPC4Weapon),
                      DB_JF(PveLevelCfgEntry, RecommendWeapon)};
  }
};

}  // namespace game
