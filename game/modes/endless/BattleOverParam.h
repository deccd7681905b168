#pragma once
// How the last endless run ended, for the over window.
namespace game {

struct BattleOverParam {
  int OverLevelIdx = 0;   // the wave the player fell at
  int OverTotalKill = 0;  // kept for the record's shape; the window reads the controller's count
  int ExtGotCoinCnt = 0;  // coins from coin buffs
  int RewardCoinCnt = 0;  // what the result pays, before a doubling: the wave's reward plus the coin buffs

  static BattleOverParam& Shared();
};

}  // namespace game
