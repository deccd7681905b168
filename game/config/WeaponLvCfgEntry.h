/*
 * Holds the numbers of one weapon at one level. The id packs both parts, so weapon 3 at level 12
 * is row 3012; levels have to stay below 1000, since weapon 3 at level 1000 would land on 4000, in
 * the range of weapon 4.
 */
#pragma once
// Row of the table "WeaponLvCfg": one row per weapon and level: id = weapon id x 1000 + level.
#include <string>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

class WeaponLvCfgCategory;

class WeaponLvCfgEntry : public CfgEntry<WeaponLvCfgEntry, WeaponLvCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "WeaponLvCfgEntry";

  std::string Name;
  int Atk = 0;
  int AttackInterval = 0;
  float AttackDis = 0;
  float PunchXZForce = 0;
  float PunchYForce = 0;
  // This spelling is also the JSON key, so a rename has to go together with the table's data.
  float BulleLifeTime = 0;
  float BulletSpeed = 0;
  int UpNeedCoin = 0;

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(WeaponLvCfgEntry, Id),
                      DB_JF(WeaponLvCfgEntry, Name),
                      DB_JF(WeaponLvCfgEntry, Atk),
                      DB_JF(WeaponLvCfgEntry, AttackInterval),
                      DB_JF(WeaponLvCfgEntry, AttackDis),
                      DB_JF(WeaponLvCfgEntry, PunchXZForce),
                      DB_JF(WeaponLvCfgEntry, PunchYForce),
                      DB_JF(WeaponLvCfgEntry, BulleLifeTime),
                      DB_JF(WeaponLvCfgEntry, BulletSpeed),
                      DB_JF(WeaponLvCfgEntry, UpNeedCoin)};
  }
};

}  // namespace game
