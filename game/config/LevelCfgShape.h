#pragma once
// The members of a row of waves, shared by the endless waves (LevelCfg) and
// the chapter levels (PveLevelCfg, which adds the recommended weapon).
#include <string>
#include <tuple>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

template <class Row, class Table>
class LevelCfgShape : public CfgEntry<Row, Table> {
 public:
  std::string Name;
  int OverSwitchWeapon = 0;
  float AttrFactor = 0;
  int RewardCoinCnt = 0;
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

  // Id first, then the members in declaration order.
  static constexpr auto ShapeFields() {
    return std::tuple{DB_JF(Row, Id),
                      DB_JF(Row, Name),
                      DB_JF(Row, OverSwitchWeapon),
                      DB_JF(Row, AttrFactor),
                      DB_JF(Row, RewardCoinCnt),
                      DB_JF(Row, NPC1Id),
                      DB_JF(Row, NPC1Cnt),
                      DB_JF(Row, NPC1Weapon),
                      DB_JF(Row, NPC2Id),
                      DB_JF(Row, NPC2Cnt),
                      DB_JF(Row, NPC2Weapon),
                      DB_JF(Row, NPC3Id),
                      DB_JF(Row, NPC3Cnt),
                      DB_JF(Row, NPC3Weapon),
                      DB_JF(Row, NPC4Id),
                      DB_JF(Row, NPC4Cnt),
                      DB_JF(Row, NPC4Weapon)};
  }
};

}  // namespace game
