#pragma once
// The saved player profile, stored as JSON under "DataStorage". The member
// order of the JSON is the declaration order below.
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Json.h"
#include "game/persistence/WeaponInfo.h"

namespace game {

struct DataStorage {
  int UsingActorId = 101;
  int ActorLvId = 1;  // the character level, read and written as UsingActorLevel
  int UsingWeaponId = 101;
  std::vector<WeaponInfo> WeaponInfoList;
  std::string PlayerName = "Tuvelo";
  int HisMaxLevel = 0;  // highest endless wave reached
  int HisMaxKill = 0;   // most ducks beaten in one endless run
  int BattledCnt = 0;   // battles or chapters left for home, plus revives
  int OwnCoinCnt = 0;   // never negative

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(DataStorage, UsingActorId), DB_JF(DataStorage, ActorLvId),
                      DB_JF(DataStorage, UsingWeaponId), DB_JF(DataStorage, WeaponInfoList),
                      DB_JF(DataStorage, PlayerName),   DB_JF(DataStorage, HisMaxLevel),
                      DB_JF(DataStorage, HisMaxKill),   DB_JF(DataStorage, BattledCnt),
                      DB_JF(DataStorage, OwnCoinCnt)};
  }
};

}  // namespace game
