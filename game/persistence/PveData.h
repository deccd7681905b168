#pragma once
// PveData: the chapter mode's lasting state. The history (per chapter:
// finished flag and highest cleared level) decides which chapters are open;
// the run cache is a snapshot of the chapter run in progress, written as the
// run advances so a run left by quitting can be continued. Saved as JSON
// under "PveDataStorage" and "PveCacheStorage"; an empty "PveCacheStorage"
// text means no run is cached.
//
// Saved (run and history in one write) by RecordMaster, RecordLevel,
// RecordWeapon, RecordTryWeaponIdAdFlag, OnPveFinished and when the app is
// paused or quits; CleanCache empties the stored run at once. Other changes
// wait in memory for the next save.
#include <memory>

#include "game/config/BuffType.h"
#include "game/foundation/ComponentSingleton.h"
#include "game/persistence/PveCacheStorage.h"
#include "game/persistence/PveDataStorage.h"
#include "game/persistence/RunCache.h"

namespace game {

class PveData : public ComponentSingleton<PveData> {
 public:
  static constexpr const char* C_CacheKey = "PveCacheStorage";
  static constexpr const char* C_DataKey = "PveDataStorage";
  static constexpr const char* C_SaveError = "------Pve DumpCacheToLocal Eroor---------->";

  // --- run cache ---
  // The cached run, or null when none is cached.
  const PveCacheStorage* GetCacheStorage() const { return _run.Get(); }
  // The player's snapshot at a level transition; saves.
  void RecordMaster(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId, int pveId);
  // The boss's health; does not save.
  void RecordBoss(int bossCurHp, int pveId);
  // A level's whole record, the player's part and the boss's health (-1: no
  // boss), saved once: a continued run never meets a boss of another level.
  void RecordLevel(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId, int pveId, int bossCurHp);
  // Appends a chosen buff; does not save.
  void RecordSelBuff(int buffId, int mult, BuffType type, int bInt, int bInt2);
  // The weapon now held; saves.
  void RecordWeapon(int weaponId);
  // A weapon paid for by an ad in this run (kept once); saves.
  void RecordTryWeaponIdAdFlag(int weaponId);
  bool CheckTryWeaponIdAdFlag(int weaponId) const;
  // Drops the run and stores the empty text at once.
  void CleanCache();

  // --- history ---
  // Marks the chapter won; saves.
  void OnPveFinished(int pveId);
  bool CheckPveIsFinished(int pveId);
  // Raises the chapter's highest cleared level (never lowers it); does not save.
  void RecordPveHisMaxLvId(int pveId, int levelId);
  int GetPveHisMaxLvId(int pveId);
  // One more than the chapter's number of levels (callers subtract 1).
  int GetPveMaxLvId(int pveId) const;
  // The history, or null before its first use or load.
  const PveDataStorage* GetDataStorage() const { return _dataStorage.get(); }

  void Load();
  void Dump();

  void OnApplicationPause(bool paused) override;
  // What changed in memory only reaches the store before the process ends.
  void OnApplicationQuit() override;

 private:
  PveDataStorage& EnsureHistory();
  PveInfo* FindInfo(int pveId);

  RunCache<PveCacheStorage> _run{C_CacheKey, C_SaveError};
  std::unique_ptr<PveDataStorage> _dataStorage;
};

}  // namespace game
