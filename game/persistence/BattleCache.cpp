#include "game/persistence/BattleCache.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/persistence/SaveText.h"

namespace game {

DB_REGISTER_COMPONENT(BattleCache);

namespace {
constexpr const char* C_LoadEmptyError = "------Load LoadCache Empty------>";
constexpr const char* C_LoadParseError = "------Load LoadCache Error----EX------>";
constexpr const char* C_DumpEmptyError = "Dump Cache Error!";
constexpr const char* C_DumpError = "------DumpCacheToLocal Eroor---------->";
constexpr size_t C_BuffListRoom = 20;
}  // namespace

CacheStorage& BattleCache::Ensure() {
  if (!_storage) {
    _storage = std::make_unique<CacheStorage>();
    _storage->BuffSelInfoList.reserve(C_BuffListRoom);
  }
  return *_storage;
}

void BattleCache::RecordMaster(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId) {
  CacheStorage& c = Ensure();
  c.CurBattleLevelId = curBattleLevelId;
  c.MasterCurHp = masterCurHp;
  c.MasterCurWeaponId = weaponId;
  c.MasterCurLevel = masterLevel;
  Dump();
}

void BattleCache::RecordSelBuff(int buffId, int mult, BuffType type, int bInt, int bInt2) {
  Ensure().BuffSelInfoList.push_back({buffId, mult, bInt, bInt2, type});
}

void BattleCache::RecordWeapon(int weaponId) {
  Ensure().MasterCurWeaponId = weaponId;
  Dump();
}

void BattleCache::CleanCache() {
  _storage.reset();
  if (auto error = SaveText(C_StorageKey, "")) eng::Log::Error(C_DumpError + *error);
}

void BattleCache::Dump() {
  if (!_storage) return;
  const std::string text = eng::JsonWrite(*_storage);
  if (text.empty()) {
    eng::Log::Error(C_DumpEmptyError);
    return;
  }
  if (auto error = SaveText(C_StorageKey, text)) eng::Log::Error(C_DumpError + *error);
}

void BattleCache::LoadCache() {
  _storage.reset();
  const std::string text = LoadText(C_StorageKey);
  if (text.empty()) {
    eng::Log::Error(C_LoadEmptyError);
    return;
  }
  auto record = std::make_unique<CacheStorage>();
  if (auto error = eng::JsonRead(text, *record)) {
    eng::Log::Error(C_LoadParseError + error->Message);
    eng::Log::Error(C_LoadParseError + text);
    return;
  }
  _storage = std::move(record);
}

void BattleCache::OnApplicationPause(bool paused) {
  if (!paused) return;
  Dump();
  FlushSaves();
}

void BattleCache::OnApplicationQuit() {
  Dump();
  FlushSaves();
}

}  // namespace game
