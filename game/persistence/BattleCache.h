#pragma once
// BattleCache: a snapshot of the endless run in progress (player health,
// weapon, character level, the wave to resume at, the buffs chosen so far),
// saved as JSON under "CacheStorage"; the empty text means no run. Boot does
// not read it back, so a snapshot lives for one launch unless LoadCache runs.
//
// Saved by RecordMaster, RecordWeapon and when the app is paused or quits; CleanCache
// empties the stored text at once.
#include "game/config/BuffType.h"
#include "game/foundation/ComponentSingleton.h"
#include "game/persistence/CacheStorage.h"
#include "game/persistence/RunCache.h"

namespace game {

class BattleCache : public ComponentSingleton<BattleCache> {
 public:
  static constexpr const char* C_StorageKey = "CacheStorage";

  // The snapshot, or null when no run is cached.
  const CacheStorage* GetCacheStorage() const { return _run.Get(); }
  // The wave's whole record at its start (the player's part); saves once.
  void RecordMaster(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId);
  // Appends a chosen buff; does not save.
  void RecordSelBuff(int buffId, int mult, BuffType type, int bInt, int bInt2);
  // The weapon now held; saves.
  void RecordWeapon(int weaponId);
  // Drops the snapshot and stores the empty text at once.
  void CleanCache();
  void Dump();
  // Reads the stored snapshot (none when missing or unreadable).
  void LoadCache();

  void OnApplicationPause(bool paused) override;
  // What changed in memory only reaches the store before the process ends.
  void OnApplicationQuit() override;

 private:
  RunCache<CacheStorage> _run{C_StorageKey, "------DumpCacheToLocal Eroor---------->", "Dump Cache Error!"};
};

}  // namespace game
