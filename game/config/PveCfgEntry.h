/*
 * Carries one chapter's texts, id list, coin amounts and rescue numbers as plain members, which
 * JsonFields pairs with their JSON names.
 */
#pragma once
// Row of the table "PveCfg": one row per chapter, in the order the chapter list shows them.
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/config/CfgEntry.h"

namespace game {

// Declared only, because PveCfgCategory.h includes this header for the full row type and including
// it back would form a cycle.
class PveCfgCategory;

class PveCfgEntry : public CfgEntry<PveCfgEntry, PveCfgCategory> {
 public:
  static constexpr std::string_view C_ClassName = "PveCfgEntry";

  std::string Name;
  std::string Desc;
  std::vector<int> CanPlayPveIdArray;
  int FirstWinCoinCnt = 0;
  int NormalWinCoinCnt = 0;
  int RescueTaskSeconds = 0;
  int RescueTaskRewardCoin = 0;

  // A member added above must be listed here too, or reading a row leaves it at its initializer.
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(PveCfgEntry, Id),
                      DB_JF(PveCfgEntry, Name),
                      DB_JF(PveCfgEntry, Desc),
                      DB_JF(PveCfgEntry, CanPlayPveIdArray),
                      DB_JF(PveCfgEntry, FirstWinCoinCnt),
                      DB_JF(PveCfgEntry, NormalWinCoinCnt),
                      DB_JF(PveCfgEntry, RescueTaskSeconds),
                      DB_JF(PveCfgEntry, RescueTaskRewardCoin)};
  }
};

}  // namespace game
