#pragma once
// What the chapter scene is to play: written by boot and the home scene
// before the chapter scene loads, alive for the whole process. It lives here
// because choosing a using weapon (DataMgr) ends a weapon trial; the chapter
// scene hands out the same record.
namespace game {

struct ToPveParam {
  int TryWeaponId = 0;           // weapon lent for a trial, 0 = none
  bool IsContinueModel = false;  // resume the cached run instead of starting
  int PveId = 101;               // the chapter to play

  void Clear() { *this = ToPveParam{}; }

  // The one record of the process.
  static ToPveParam& Shared();
};

}  // namespace game
