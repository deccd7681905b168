#pragma once
// How an endless run ended: made by the endless controller when the player
// falls, handed on as the value of its ResultEvent (the scene gives it to the
// over window).
namespace game {

struct BattleOverParam {
  int OverLevelIdx = 0;   // the wave the player fell at
  int OverTotalKill = 0;  // kept for the record's shape; the window reads the controller's count
  int ExtGotCoinCnt = 0;  // coins from coin buffs
  int RewardCoinCnt = 0;  // what the result pays, before a doubling: the wave's reward plus the coin buffs
};

}  // namespace game
