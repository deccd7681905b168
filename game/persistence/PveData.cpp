/*
 * Keeps two JSON records in step with memory: the chapter run in progress and the per-chapter
 * history. Load reads each through one template, which turns the stored text into a record,
 * repairs it against the config tables and hands over null when nothing usable is found. Gameplay
 * calls then change the records in memory, creating a missing one on first use, and Dump writes
 * both inside one batch. The config tables and DataMgr must be loaded before Load, because the
 * repairs look ids up in them and borrow the player's weapon.
 */
#include "game/persistence/PveData.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/config/BuffCfgCategory.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveCfgCategory.h"
#include "game/config/PveLevelCfgCategory.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/foundation/BuildSwitches.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/SaveBatch.h"
#include "game/persistence/SaveText.h"
#include "game/persistence/StoredRecord.h"

namespace game {

DB_REGISTER_COMPONENT(PveData);

namespace {
constexpr const char* C_CacheEmptyError = "------Load PveCacheStorage Empty------>";
constexpr const char* C_CacheParseError = "------Load PveCacheStorage Error----EX------>";
constexpr const char* C_DataEmptyError = "------Load PveDataStorage Empty------>";
constexpr const char* C_DataParseError = "------Load PveDataStorage Error----EX------>";
// Level rows are chapter * 1000 + level, so a chapter has fewer than 1000.
constexpr int C_MaxLevelsPerChapter = 1000;

// Reads one stored record member by member; null (with the fixed error
// lines) when missing or no record at all. check repairs what the tables
// refuse; a repaired record's text is kept aside before it is written over.
template <class T, class Check>
std::unique_ptr<T> LoadRecord(const char* key, const char* emptyError, const char* parseError, Check check) {
  // A cleaned run is stored as the empty text, so it takes the same path as a missing key: the
  // "Empty" line is logged and there is no run.
  const std::string text = LoadText(key);
  if (text.empty()) {
    eng::Log::Error(emptyError);
    return nullptr;
  }
  auto record = std::make_unique<T>();
  RecordRepairs repairs;
  if (auto error = ReadStoredRecord(text, *record, repairs)) {
    eng::Log::Error(parseError + *error);
    eng::Log::Error(parseError + text);
    KeepDamagedCopy(key, text);
    return nullptr;
  }
  // Repairs made while reading and those made by the check share one list, so a record damaged in
  // both ways is logged and copied once.
  check(*record, repairs);
  if (!repairs.empty()) {
    LogRepairs(key, repairs);
    KeepDamagedCopy(key, text);
  }
  return record;
}

// An absent or empty table would make every id look unknown, so the checks skip such a table
// instead of repairing good data away.
template <class Table>
bool Loaded(const Table* table) {
  return table && !table->GetAll().empty();
}

// The run's weapon, chapter level and buffs must be rows of the tables.
void CheckCache(PveCacheStorage& c, RecordRepairs& repairs) {
  auto* cfg = CfgMgr::Instance();
  if (!cfg) return;
  // A run of no chapter is discarded by the home scene; nothing to repair.
  if (Loaded(cfg->GetCategory<PveCfgCategory>()) && !cfg->GetEntry<PveCfgEntry>(c.PveId)) return;
  if (Loaded(cfg->GetCategory<WeaponCfgCategory>())) {
    if (!cfg->GetEntry<WeaponCfgEntry>(c.MasterCurWeaponId)) {
      // DataMgr loads in boot step 10, one before this store, so its weapon is already read here.
      const int weapon = DataMgr::Instance()->UsingWeaponId();
      repairs.push_back("MasterCurWeaponId: " + std::to_string(c.MasterCurWeaponId) + " is no weapon, now " +
                        std::to_string(weapon));
      c.MasterCurWeaponId = weapon;
    }
  }
  // Requiring a row for level 1 guarantees that the fallback below names a real level. The LL
  // factor keeps a large stored chapter id from overflowing int.
  if (Loaded(cfg->GetCategory<PveLevelCfgCategory>()) && cfg->GetEntry<PveLevelCfgEntry>(c.PveId * 1000LL + 1)) {
    auto levelRow = [&](int level) { return cfg->GetEntry<PveLevelCfgEntry>(c.PveId * 1000LL + level) != nullptr; };
    if (!levelRow(c.CurBattleLevelId)) {
      // Walks up from level 1 while the next row exists, stopping at the stored level or the first
      // gap. With rows 101001 to 101010, a stored 15 becomes 10; a stored 0 or -3 becomes 1.
      int level = 1;
      if (c.CurBattleLevelId > 1)
        while (level < c.CurBattleLevelId && levelRow(level + 1)) ++level;
      repairs.push_back("CurBattleLevelId: " + std::to_string(c.CurBattleLevelId) + " is no level of chapter " +
                        std::to_string(c.PveId) + ", now " + std::to_string(level));
      c.CurBattleLevelId = level;
    }
  }
  if (Loaded(cfg->GetCategory<BuffCfgCategory>())) {
    auto& buffs = c.BuffSelInfoList;
    // The index moves only past a kept buff: after an erase the next one slides into the same
    // slot. The kept buffs stay in the order chosen.
    for (size_t i = 0; i < buffs.size();) {
      const BuffCfgEntry* row = cfg->GetEntry<BuffCfgEntry>(buffs[i].SelBuffId);
      if (row && buffs[i].SelBType == row->BType) {
        ++i;
        continue;
      }
      repairs.push_back("BuffSelInfoList: buff " + std::to_string(buffs[i].SelBuffId) + " of kind " +
                        std::to_string(static_cast<int>(buffs[i].SelBType)) + " is no buff of the table, dropped");
      buffs.erase(buffs.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

void CheckHistory(PveDataStorage& h, RecordRepairs& repairs) {
  for (PveInfo& info : h.PveInfoList) {
    if (info.HisMaxLvId >= 0) continue;
    repairs.push_back("PveInfoList: chapter " + std::to_string(info.PveId) + " level " +
                      std::to_string(info.HisMaxLvId) + " is negative, now 0");
    info.HisMaxLvId = 0;
  }
}
}  // namespace

// --- run cache ---

void PveData::RecordMaster(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId, int pveId) {
  // Leaves BossCurHp as it was, so a value set earlier by RecordBoss goes out with this save.
  _run.RecordLevel(masterCurHp, weaponId, masterLevel, curBattleLevelId, [pveId](PveCacheStorage& c) { c.PveId = pveId; });
  Dump();
}

void PveData::RecordBoss(int bossCurHp, int pveId) {
  PveCacheStorage& c = _run.Ensure();
  c.BossCurHp = bossCurHp;
  c.PveId = pveId;
}

void PveData::RecordLevel(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId, int pveId,
                          int bossCurHp) {
  _run.RecordLevel(masterCurHp, weaponId, masterLevel, curBattleLevelId, [pveId, bossCurHp](PveCacheStorage& c) {
    c.BossCurHp = bossCurHp;
    c.PveId = pveId;
  });
  Dump();
}

void PveData::RecordSelBuff(int buffId, int mult, BuffType type, int bInt, int bInt2) {
  _run.RecordSelBuff(buffId, mult, type, bInt, bInt2);
}

void PveData::RecordWeapon(int weaponId) {
  _run.RecordWeapon(weaponId);
  Dump();
}

void PveData::RecordTryWeaponIdAdFlag(int weaponId) {
  auto& list = _run.Ensure().TryWeaponIdAdFlagList;
  if (std::find(list.begin(), list.end(), weaponId) == list.end()) list.push_back(weaponId);
  Dump();
}

// Reads through Get, not Ensure: asking must not create a run that the next Dump would store.
bool PveData::CheckTryWeaponIdAdFlag(int weaponId) const {
  const PveCacheStorage* c = _run.Get();
  if (!c) return false;
  const auto& list = c->TryWeaponIdAdFlagList;
  return std::find(list.begin(), list.end(), weaponId) != list.end();
}

// With the record gone, later Dumps skip the run, so the stored empty text stays until a new run
// is recorded.
void PveData::CleanCache() { _run.Clean(); }

// --- history ---

PveDataStorage& PveData::EnsureHistory() {
  if (!_dataStorage) _dataStorage = std::make_unique<PveDataStorage>();
  return *_dataStorage;
}

// Creates the history if needed, so callers may use _dataStorage directly even after a null
// result. The pointer goes stale once PveInfoList grows.
PveInfo* PveData::FindInfo(int pveId) {
  for (auto& info : EnsureHistory().PveInfoList)
    if (info.PveId == pveId) return &info;
  return nullptr;
}

void PveData::OnPveFinished(int pveId) {
  if (PveInfo* info = FindInfo(pveId))
    info->IsFinished = true;
  else
    _dataStorage->PveInfoList.push_back({pveId, true, 0});
  Dump();
}

// Asking about an unknown chapter adds an unfinished record for it, in memory only. The
// record-screen build answers true before that and adds nothing.
bool PveData::CheckPveIsFinished(int pveId) {
  PveInfo* info = FindInfo(pveId);
  if (BuildSwitches::IsDyRecordScreenVersion()) return true;
  if (info) return info->IsFinished;
  _dataStorage->PveInfoList.push_back({pveId, false, 0});
  return false;
}

void PveData::RecordPveHisMaxLvId(int pveId, int levelId) {
  if (PveInfo* info = FindInfo(pveId))
    info->HisMaxLvId = std::max(info->HisMaxLvId, levelId);
  else
    _dataStorage->PveInfoList.push_back({pveId, false, levelId});
}

int PveData::GetPveHisMaxLvId(int pveId) {
  if (PveInfo* info = FindInfo(pveId)) return info->HisMaxLvId;
  _dataStorage->PveInfoList.push_back({pveId, false, 0});
  return 0;
}

// Counts the failed lookup too: with rows 101001 to 101010, n is 10 after the last hit and 11
// after the miss. A chapter without rows, or no config at all, gives 1. Widening before the
// multiplication avoids int overflow.
int PveData::GetPveMaxLvId(int pveId) const {
  auto* cfg = CfgMgr::Instance();
  int n = 0;
  const PveLevelCfgEntry* row = nullptr;
  do {
    int64_t id = static_cast<int64_t>(pveId) * 1000 + n + 1;
    row = cfg ? cfg->GetEntry<PveLevelCfgEntry>(id) : nullptr;
    ++n;
  } while (row && n < C_MaxLevelsPerChapter);
  return n;
}

// --- load and save ---

void PveData::Load() {
  _run.Set(LoadRecord<PveCacheStorage>(C_CacheKey, C_CacheEmptyError, C_CacheParseError, CheckCache));
  _dataStorage = LoadRecord<PveDataStorage>(C_DataKey, C_DataEmptyError, C_DataParseError, CheckHistory);
}

void PveData::Dump() {
  // The run and the history it raised are one write.
  SaveBatch one;
  // No cached run counts as success, so the history is still written. If the store refuses the
  // run, the history is not tried and waits in memory for the next Dump.
  if (!_run.Save()) return;
  if (_dataStorage) {
    const std::string text = eng::JsonWrite(*_dataStorage);
    // An empty result leaves the previously stored history in place.
    if (!text.empty()) {
      if (auto error = SaveText(C_DataKey, text)) eng::Log::Error(C_SaveError + *error);
    }
  }
}

void PveData::OnApplicationPause(bool paused) {
  if (!paused) return;
  // Dump goes first so that the flush covers the state just written.
  Dump();
  FlushSaves();
}

void PveData::OnApplicationQuit() {
  Dump();
  FlushSaves();
}

}  // namespace game
