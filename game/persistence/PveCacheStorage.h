#pragma once
// The chapter run in progress, stored as JSON under "PveCacheStorage" so a
// run left by quitting the app can be continued. An empty list stands for a
// list the run has not needed yet.
#include <tuple>
#include <vector>

#include "engine/core/Json.h"
#include "game/persistence/BuffSelInfo.h"

namespace game {

struct PveCacheStorage {
  std::vector<BuffSelInfo> BuffSelInfoList;  // in the order chosen
  int MasterCurWeaponId = 0;
  int MasterCurHp = 0;       // at the last level transition
  int MasterCurLevel = 0;    // character level of the run
  int CurBattleLevelId = 0;  // level a continued run starts at
  int PveId = 0;
  int BossCurHp = 0;  // -1: the chapter has no boss; 0 or less: beaten
  std::vector<int> TryWeaponIdAdFlagList;  // weapons paid for by an ad in this run

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(PveCacheStorage, BuffSelInfoList),  DB_JF(PveCacheStorage, MasterCurWeaponId),
                      DB_JF(PveCacheStorage, MasterCurHp),      DB_JF(PveCacheStorage, MasterCurLevel),
                      DB_JF(PveCacheStorage, CurBattleLevelId), DB_JF(PveCacheStorage, PveId),
                      DB_JF(PveCacheStorage, BossCurHp),        DB_JF(PveCacheStorage, TryWeaponIdAdFlagList)};
  }
};

}  // namespace game
