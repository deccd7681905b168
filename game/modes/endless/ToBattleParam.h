#pragma once
// The home scene's hand-over to the endless battle, written before each
// battle and read when the battle scene starts.
namespace game {

struct ToBattleParam {
  int TryWeaponId = 0;           // a weapon to try for this run; 0 = the chosen one
  bool IsContinueModel = false;  // resume the cached run

  static ToBattleParam& Shared();
};

}  // namespace game
