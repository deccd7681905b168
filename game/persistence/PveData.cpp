/*
 * Keeps two separate records, the run cache and the chapter history, each null until loaded or
 * first needed. Run methods create the cache through EnsureCache, and history methods go through
 * FindInfo, which creates the history and returns null for an unknown chapter, so that the caller
 * can append one. Dump writes whichever records exist, so saving one also carries out waiting
 * changes in the other. Load replaces both and should come before any recording.
 */
#include "game/persistence/PveData.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveLevelCfgEntry.h"
#include "game/foundation/BuildSwitches.h"
#include "game/persistence/SaveText.h"

namespace game {

DB_REGISTER_COMPONENT(PveData);

namespace {
constexpr const char* C_CacheEmptyError = "------Load PveCacheStorage Empty------>";
constexpr const char* C_CacheParseError = "------Load PveCacheStorage Error----EX------>";
constexpr const char* C_DataEmptyError = "------Load PveDataStorage Empty------>";
constexpr const char* C_DataParseError = "------Load PveDataStorage Error----EX------>";
constexpr const char* C_PveDumpError = "------Pve DumpCacheToLocal Eroor---------->";
constexpr size_t C_PveBuffListRoom = 20;
constexpr size_t C_AdFlagListRoom = 10;
// Level rows are chapter * 1000 + level, so a chapter has fewer than 1000.
constexpr int C_MaxLevelsPerChapter = 1000;

// Reads one stored record; null (with the fixed error lines) when missing or
// unreadable.
template <class T>
std::unique_ptr<T> LoadRecord(const char* key, const char* emptyError, const char* parseError) {
  const std::string text = LoadText(key);
  if (text.empty()) {
    eng::Log::Error(emptyError);
    return nullptr;
  }
  // Handed out only after a full read, so callers see a complete record or null.
  auto record = std::make_unique<T>();
  if (auto error = eng::JsonRead(text, *record)) {
    eng::Log::Error(parseError + error->Message);
    eng::Log::Error(parseError + text);
    return nullptr;
  }
  return record;
}
}  // namespace

// --- run cache ---

PveCacheStorage& PveData::EnsureCache() {
  if (!_cacheStorage) {
    _cacheStorage = std::make_unique<PveCacheStorage>();
    // Only sets room aside; both lists stay empty until something is recorded.
    _cacheStorage->BuffSelInfoList.reserve(C_PveBuffListRoom);
    _cacheStorage->TryWeaponIdAdFlagList.reserve(C_AdFlagListRoom);
  }
  return *_cacheStorage;
}

void PveData::RecordMaster(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId, int pveId) {
  PveCacheStorage& c = EnsureCache();
  c.CurBattleLevelId = curBattleLevelId;
  c.MasterCurHp = masterCurHp;
  c.MasterCurWeaponId = weaponId;
  c.MasterCurLevel = masterLevel;
  c.PveId = pveId;
  Dump();
}

void PveData::RecordBoss(int bossCurHp, int pveId) {
  // Creates a run when none is cached, so calling this after CleanCache makes GetCacheStorage
  // non-null again.
  PveCacheStorage& c = EnsureCache();
  c.BossCurHp = bossCurHp;
  c.PveId = pveId;
}

void PveData::RecordSelBuff(int buffId, int mult, BuffType type, int bInt, int bInt2) {
  if (!_cacheStorage) {
    _cacheStorage = std::make_unique<PveCacheStorage>();
    _cacheStorage->BuffSelInfoList.reserve(C_PveBuffListRoom);
  }
  // The type moves from third argument to last field, as BuffSelInfo declares it.
  _cacheStorage->BuffSelInfoList.push_back({buffId, mult, bInt, bInt2, type});
}

void PveData::RecordWeapon(int weaponId) {
  EnsureCache().MasterCurWeaponId = weaponId;
  Dump();
}

void PveData::RecordTryWeaponIdAdFlag(int weaponId) {
  auto& list = EnsureCache().TryWeaponIdAdFlagList;
  if (std::find(list.begin(), list.end(), weaponId) == list.end()) list.push_back(weaponId);
  Dump();
}

bool PveData::CheckTryWeaponIdAdFlag(int weaponId) const {
  // Asking must not create a record, because a non-null cache counts as a run to resume.
  if (!_cacheStorage) return false;
  const auto& list = _cacheStorage->TryWeaponIdAdFlagList;
  return std::find(list.begin(), list.end(), weaponId) != list.end();
}

void PveData::CleanCache() {
  // The record goes first, or the next Dump would store the run again. The history is not touched.
  _cacheStorage.reset();
  if (auto error = SaveText(C_CacheKey, "")) eng::Log::Error(C_PveDumpError + *error);
}

// --- history ---

PveDataStorage& PveData::EnsureHistory() {
  if (!_dataStorage) _dataStorage = std::make_unique<PveDataStorage>();
  return *_dataStorage;
}

PveInfo* PveData::FindInfo(int pveId) {
  // EnsureHistory runs even when no chapter matches, so callers may use _dataStorage right after a
  // null result. The pointer leads into the list and may be invalidated by the next append.
  for (auto& info : EnsureHistory().PveInfoList)
    if (info.PveId == pveId) return &info;
  return nullptr;
}

void PveData::OnPveFinished(int pveId) {
  // A known chapter keeps its highest level; one first met here starts with 0.
  if (PveInfo* info = FindInfo(pveId))
    info->IsFinished = true;
  else
    _dataStorage->PveInfoList.push_back({pveId, true, 0});
  Dump();
}

bool PveData::CheckPveIsFinished(int pveId) {
  // Done before the build switch, so the history exists after the call in either build.
  PveInfo* info = FindInfo(pveId);
  if (BuildSwitches::IsDyRecordScreenVersion()) return true;
  if (info) return info->IsFinished;
  // Asking about an unknown chapter adds an unfinished record, in memory until the next save.
  _dataStorage->PveInfoList.push_back({pveId, false, 0});
  return false;
}

void PveData::RecordPveHisMaxLvId(int pveId, int levelId) {
  // With 4 stored, a call with 2 keeps 4 and a call with 6 stores 6.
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

// Counts rows upwards until an id is missing, so a gap ends the count. For chapter 101 with rows
// 101001 to 101003, the lookup of 101004 fails after n has passed 3, and the result is 4. Without
// tables the first lookup fails and the result is 1, which callers turn into 0 levels.
int PveData::GetPveMaxLvId(int pveId) const {
  auto* cfg = CfgMgr::Instance();
  int n = 0;
  const PveLevelCfgEntry* row = nullptr;
  do {
    // Widened before multiplying, so a large chapter id cannot overflow int.
    int64_t id = static_cast<int64_t>(pveId) * 1000 + n + 1;
    row = cfg ? cfg->GetEntry<PveLevelCfgEntry>(id) : nullptr;
    ++n;
  } while (row && n < C_MaxLevelsPerChapter);
  return n;
}

// --- load and save ---

void PveData::Load() {
  // The records load independently, so an unreadable run does not cost the player the history.
  _cacheStorage = LoadRecord<PveCacheStorage>(C_CacheKey, C_CacheEmptyError, C_CacheParseError);
  _dataStorage = LoadRecord<PveDataStorage>(C_DataKey, C_DataEmptyError, C_DataParseError);
}

void PveData::Dump() {
  if (_cacheStorage) {
    const std::string text = eng::JsonWrite(*_cacheStorage);
    // An empty text is not stored, since it would read back as no run.
    if (!text.empty()) {
      if (auto error = SaveText(C_CacheKey, text)) {
        eng::Log::Error(C_PveDumpError + *error);
        return;
      }
    }
  }
  if (_dataStorage) {
    const std::string text = eng::JsonWrite(*_dataStorage);
    if (!text.empty()) {
      if (auto error = SaveText(C_DataKey, text)) eng::Log::Error(C_PveDumpError + *error);
    }
  }
}

void PveData::OnApplicationPause(bool paused) {
  if (!paused) return;
  // The flush forces out only what is already stored, so the dump comes first.
  Dump();
  FlushSaves();
}

}  // namespace game
