#pragma once
// RunCache<Record>: the run in progress of one fight mode (the chapter's
// PveCacheStorage, the endless CacheStorage), held in memory and stored as
// JSON under one key; no record means no run, stored as the empty text.
// Both records share the player's part (BuffSelInfoList, MasterCurWeaponId,
// MasterCurHp, MasterCurLevel, CurBattleLevelId); a mode adds its own members
// in RecordLevel's `more`.
//
// Only Save and Clean write: the owner (PveData, BattleCache) decides which
// of its calls save, and saves a level's whole record once.
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "game/config/BuffType.h"
#include "game/persistence/SaveText.h"

namespace game {

template <class Record>
class RunCache {
 public:
  // emptyError: logged when the record writes as the empty text (none: quiet).
  RunCache(const char* key, const char* saveError, const char* emptyError = nullptr)
      : _key(key), _saveError(saveError), _emptyError(emptyError) {}

  // The run, or null when none is cached.
  const Record* Get() const { return _record.get(); }
  Record& Ensure() {
    if (!_record) {
      _record = std::make_unique<Record>();
      _record->BuffSelInfoList.reserve(C_BuffListRoom);
    }
    return *_record;
  }
  // The run read back from the store (or none).
  void Set(std::unique_ptr<Record> record) { _record = std::move(record); }

  // The player's part at a level start and whatever the mode adds; does
  // not save (the owner saves the whole record once).
  template <class More>
  void RecordLevel(int masterCurHp, int weaponId, int masterLevel, int curBattleLevelId, More more) {
    Record& r = Ensure();
    more(r);
    r.CurBattleLevelId = curBattleLevelId;
    r.MasterCurHp = masterCurHp;
    r.MasterCurWeaponId = weaponId;
    r.MasterCurLevel = masterLevel;
  }
  void RecordSelBuff(int buffId, int mult, BuffType type, int bInt, int bInt2) {
    Ensure().BuffSelInfoList.push_back({buffId, mult, bInt, bInt2, type});
  }
  void RecordWeapon(int weaponId) { Ensure().MasterCurWeaponId = weaponId; }

  // Writes the run (nothing without one); false when the store refused it.
  bool Save() const {
    if (!_record) return true;
    const std::string text = eng::JsonWrite(*_record);
    if (text.empty()) {
      if (_emptyError) eng::Log::Error(_emptyError);
      return true;
    }
    if (auto error = SaveText(_key, text)) {
      eng::Log::Error(_saveError + *error);
      return false;
    }
    return true;
  }
  // Drops the run and stores the empty text at once.
  void Clean() {
    _record.reset();
    if (auto error = SaveText(_key, "")) eng::Log::Error(_saveError + *error);
  }

 private:
  static constexpr size_t C_BuffListRoom = 20;

  const char* _key;
  const char* _saveError;
  const char* _emptyError;
  std::unique_ptr<Record> _record;
};

}  // namespace game
