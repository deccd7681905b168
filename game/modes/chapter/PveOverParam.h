#pragma once
// How a chapter run ended: made by the chapter controller when the player
// dies or the chapter is won, and handed on as the value of its ResultEvent
// (the scene gives it to the result window).
namespace game {

struct PveOverParam {
  int OverLevelIdx = 0;    // the level at which the run ended
  int TotalLevelCnt = 0;   // levels of the chapter
  int OverTotalKill = 0;   // ducks of fully cleared levels
  int RewardCoinCnt = 0;   // level reward, plus the win bonus when finished
  int ExtGotCoinCnt = 0;   // coins from coin buffs
  int PveId = 101;
  bool IsFinished = false;  // the chapter was won

  // What the result pays when it is decided, before a doubling by video.
  int TotalRewardCoinCnt() const { return RewardCoinCnt + ExtGotCoinCnt; }
};

}  // namespace game
