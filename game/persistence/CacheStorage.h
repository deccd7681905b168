#pragma once
// The endless run in progress, stored as JSON under "CacheStorage".
#include <tuple>
#include <vector>

#include "engine/core/Json.h"
#include "game/persistence/BuffSelInfo.h"

namespace game {

struct CacheStorage {
  std::vector<BuffSelInfo> BuffSelInfoList;  // in the order chosen
  int MasterCurWeaponId = 0;
  int MasterCurHp = 0;       // at the last wave start
  int MasterCurLevel = 0;    // character level of the run
  int CurBattleLevelId = 0;  // wave a continued run starts at

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(CacheStorage, BuffSelInfoList), DB_JF(CacheStorage, MasterCurWeaponId),
                      DB_JF(CacheStorage, MasterCurHp), DB_JF(CacheStorage, MasterCurLevel),
                      DB_JF(CacheStorage, CurBattleLevelId)};
  }
};

}  // namespace game
