/*
 * Passes each event of the run to _run, which holds the snapshot and writes it out, and reads a
 * stored snapshot back on request. Changes gather in memory until a Dump; pause and quit also
 * flush the store.
 */
#include "game/persistence/BattleCache.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/persistence/SaveText.h"

namespace game {

DB_REGISTER_COMPONENT(BattleCache);

namespace {
constexpr const char* C_LoadEmptyError = "------Load LoadCache Empty------>";
constexpr const char* C_LoadParseError = "------Load LoadCache Error----EX------>";
}  // namespace

void BattleCache::RecordMaster(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId) {
  _run.RecordLevel(masterCurHp, weaponId, masterLevel, curBattleLevelId, [](CacheStorage&) {});
  Dump();
}

void BattleCache::RecordSelBuff(int buffId, int mult, BuffType type, int bInt, int bInt2) {
  _run.RecordSelBuff(buffId, mult, type, bInt, bInt2);
}

void BattleCache::RecordWeapon(int weaponId) {
  _run.RecordWeapon(weaponId);
  Dump();
}

void BattleCache::CleanCache() { _run.Clean(); }

void BattleCache::Dump() { _run.Save(); }

void BattleCache::LoadCache() {
  // Dropped first, so a missing or unreadable text leaves no run instead of the earlier one.
  _run.Set(nullptr);
  const std::string text = LoadText(C_StorageKey);
  if (text.empty()) {
    eng::Log::Error(C_LoadEmptyError);
    return;
  }
  // Read into a separate record that _run receives only after the whole text was read, so a
  // half-filled snapshot never becomes current.
  auto record = std::make_unique<CacheStorage>();
  if (auto error = eng::JsonRead(text, *record)) {
    eng::Log::Error(C_LoadParseError + error->Message);
    eng::Log::Error(C_LoadParseError + text);
    return;
  }
  _run.Set(std::move(record));
}

void BattleCache::OnApplicationPause(bool paused) {
  if (!paused) return;
  // The flush comes after Dump so that it covers the text just saved.
  Dump();
  FlushSaves();
}

void BattleCache::OnApplicationQuit() {
  Dump();
  FlushSaves();
}

}  // namespace game
