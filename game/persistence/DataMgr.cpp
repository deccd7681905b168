/*
 * Holds the player's profile in one record, _storage, which is loaded from saved text, repaired
 * against the config tables and written back by Dump. Whatever needs the record before Load gets a
 * default one, made on first use. Weapon calls go through FindWeapon, which also refills an empty
 * weapon list. Coin changes and weapon unlocks save at once; the plain setters and level changes
 * wait for a later Dump.
 */
#include "game/persistence/DataMgr.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/config/ActorCfgCategory.h"
#include "game/config/CfgMgr.h"
#include "game/config/GlobalCfgUtil.h"
#include "game/config/SkinCfgCategory.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/config/WeaponLvCfgCategory.h"
#include "game/foundation/BuildSwitches.h"
#include "game/persistence/SaveText.h"
#include "game/persistence/StoredRecord.h"
#include "game/persistence/ToPveParam.h"

namespace game {

DB_REGISTER_COMPONENT(DataMgr);

namespace {
constexpr const char* C_DataLoadEmptyError = "------Load Data Empty------>";
constexpr const char* C_LoadAbsentError = "------Load Data Error00000----EX------>";
constexpr const char* C_LoadNoWeaponsError = "------Load Data Error11111----EX------>";
constexpr const char* C_DataLoadParseError = "------Load Data Error----EX333333333------>";
constexpr const char* C_DataDumpEmptyError = "Dump Data Error!";
constexpr const char* C_DataDumpError = "------DumpDataToLocal Eroor---------->";
}  // namespace

// --- properties ---

DataStorage& DataMgr::Storage() const {
  // Getters can come here before Load, which is why InitDefault is const. Don't keep the returned
  // reference across Load, since that replaces the record.
  if (!_storage) InitDefault();
  return *_storage;
}

int DataMgr::UsingWeaponId() const { return Storage().UsingWeaponId; }
void DataMgr::SetUsingWeaponId(int weaponId) {
  Storage().UsingWeaponId = weaponId;
  // Picking a weapon for use also ends a weapon trial held in the shared parameters.
  ToPveParam::Shared().TryWeaponId = 0;
}
int DataMgr::UsingActorId() const { return Storage().UsingActorId; }
void DataMgr::SetUsingActorId(int actorId) { Storage().UsingActorId = actorId; }
int DataMgr::UsingActorLevel() const { return Storage().ActorLvId; }
void DataMgr::SetUsingActorLevel(int level) { Storage().ActorLvId = level; }
const std::string& DataMgr::PlayerName() const { return Storage().PlayerName; }
void DataMgr::SetPlayerName(const std::string& name) { Storage().PlayerName = name; }
int DataMgr::HisMaxLevel() const { return Storage().HisMaxLevel; }
void DataMgr::SetHisMaxLevel(int wave) { Storage().HisMaxLevel = wave; }
int DataMgr::HisMaxKill() const { return Storage().HisMaxKill; }
void DataMgr::SetHisMaxKill(int kills) { Storage().HisMaxKill = kills; }
int DataMgr::BattledCnt() const { return Storage().BattledCnt; }
void DataMgr::SetBattledCnt(int count) { Storage().BattledCnt = count; }
int DataMgr::OwnCoinCnt() const { return Storage().OwnCoinCnt; }
void DataMgr::SetOwnCoinCnt(int coins) { Storage().OwnCoinCnt = coins; }

int DataMgr::UsingActorSkinId() const {
  int skin = 1;
  auto* cfg = CfgMgr::Instance();
  const SkinCfgCategory* skins = cfg ? cfg->GetCategory<SkinCfgCategory>() : nullptr;
  if (!skins) return skin;
  const int level = Storage().ActorLvId;
  // The last matching row in table order wins, so rows are expected by rising NeedLv: with needs
  // 1, 5 and 10, level 7 gets the second row's skin. Without a match the skin stays 1.
  for (const auto& row : skins->GetAll())
    if (row.NeedLv <= level) skin = row.Id;
  return skin;
}

// --- defaults and repair ---

std::vector<WeaponInfo> DataMgr::DefaultWeaponList() {
  std::vector<WeaponInfo> list;
  auto* cfg = CfgMgr::Instance();
  const WeaponCfgCategory* weapons = cfg ? cfg->GetCategory<WeaponCfgCategory>() : nullptr;
  if (!weapons) return list;
  list.reserve(weapons->GetAll().size());
  // Lists each weapon of the table at level 1, with only the default one owned. Without a loaded
  // table the list stays empty, and RepairWeapons tries again later.
  for (const auto& row : weapons->GetAll()) list.push_back({row.Id, row.Id == C_DefaultWeaponId, 1});
  return list;
}

// Fills a new record aside and swaps it in last; pointers into the earlier record are dead
// afterwards.
void DataMgr::InitDefault() const {
  auto s = std::make_unique<DataStorage>();
  s->WeaponInfoList = DefaultWeaponList();
  s->UsingWeaponId = C_DefaultWeaponId;
  s->UsingActorId = C_DefaultActorId;
  s->PlayerName = C_DefaultPlayerName;
  s->HisMaxLevel = 0;
  s->HisMaxKill = 0;
  s->ActorLvId = 1;
  s->OwnCoinCnt = BuildSwitches::IsDyRecordScreenVersion() ? C_RecordScreenInitCoin
                                                            : GlobalCfgUtil::GetIntValue(GlobalCfgId::UserInitCoinCnt);
  _storage = std::move(s);
}

// Afterwards _storage is never null, which lets the callers of FindWeapon use it directly. The
// list can be empty when the defaults were made before the weapon table was loaded.
void DataMgr::RepairWeapons() {
  if (!_storage) {
    InitDefault();
  } else if (_storage->WeaponInfoList.empty()) {
    _storage->WeaponInfoList = DefaultWeaponList();
  }
}

// The pointer leads into the vector, so it is good only until the list grows or the record is
// replaced.
WeaponInfo* DataMgr::FindWeapon(int weaponId) {
  RepairWeapons();
  for (auto& w : _storage->WeaponInfoList)
    if (w.WeaponId == weaponId) return &w;
  return nullptr;
}

// --- load and save ---

void DataMgr::Load() {
  const std::string text = LoadText(C_StorageKey);
  if (text.empty()) {
    eng::Log::Error(C_DataLoadEmptyError);
    InitDefault();
    return;
  }
  // The defaults go in before the text is parsed, so ReadRecordMembers has a complete record to
  // write into.
  InitDefault();
  std::string why;
  auto json = eng::JsonParse(text, &why);
  if (json && json->is_null()) {
    // Valid JSON that holds no record.
    eng::Log::Error(C_LoadAbsentError + text);
    InitDefault();
    // The next Dump writes over the text under C_StorageKey, so the unreadable one is put aside
    // first.
    KeepDamagedCopy(C_StorageKey, text);
    return;
  }
  if (!json || !json->is_object()) {
    // The parser fills why only when parsing fails; valid JSON of another kind, such as a number
    // or a list, gets the fixed text.
    eng::Log::Error(C_DataLoadParseError + (json ? std::string("expected an object") : why));
    eng::Log::Error(C_DataLoadParseError + text);
    InitDefault();
    KeepDamagedCopy(C_StorageKey, text);
    return;
  }
  // Member by member: one damaged member does not cost the whole profile.
  RecordRepairs repairs;
  ReadRecordMembers(*json, *_storage, repairs);
  if (_storage->WeaponInfoList.empty() || (json->contains("WeaponInfoList") && (*json)["WeaponInfoList"].is_null())) {
    eng::Log::Error(C_LoadNoWeaponsError + text);
    _storage->WeaponInfoList = DefaultWeaponList();
  }
  // Runs after the weapon list is settled, because the weapon in use is checked against the owned
  // ones.
  RepairAgainstTables(repairs);
  // The repairs stay in memory here; the stored text changes with the next Dump.
  if (!repairs.empty()) {
    LogRepairs(C_StorageKey, repairs);
    KeepDamagedCopy(C_StorageKey, text);
  }
}

// The order matters: the character is settled before its level, and weapon levels before the
// weapon in use. Each repair adds a line to repairs, which makes Load log them and keep a copy of
// the text.
void DataMgr::RepairAgainstTables(RecordRepairs& repairs) {
  DataStorage& s = *_storage;
  auto atLeast0 = [&](int& value, const char* name) {
    if (value >= 0) return;
    repairs.push_back(std::string(name) + ": " + std::to_string(value) + " is negative, now 0");
    value = 0;
  };
  atLeast0(s.OwnCoinCnt, "OwnCoinCnt");
  atLeast0(s.HisMaxLevel, "HisMaxLevel");
  atLeast0(s.HisMaxKill, "HisMaxKill");
  atLeast0(s.BattledCnt, "BattledCnt");

  auto* cfg = CfgMgr::Instance();
  // A table that is not loaded checks nothing (every id would look unknown).
  auto loaded = [](const auto* table) { return table && !table->GetAll().empty(); };

  const ActorCfgCategory* actors = cfg ? cfg->GetCategory<ActorCfgCategory>() : nullptr;
  if (loaded(actors)) {
    auto actorRow = [&](int actor, int level) {
      // A row's id is character × 1000 + level, so character 2 at level 15 is row 2015. The
      // product is made in 64 bits because a damaged id could overflow an int.
      return cfg->GetEntry<ActorCfgEntry>(static_cast<int64_t>(actor) * 1000 + level) != nullptr;
    };
    // A character exists when it has a row for level 1.
    if (!actorRow(s.UsingActorId, 1)) {
      repairs.push_back("UsingActorId: " + std::to_string(s.UsingActorId) + " is no character, now " +
                        std::to_string(C_DefaultActorId));
      s.UsingActorId = C_DefaultActorId;
    }
    if (!actorRow(s.UsingActorId, s.ActorLvId)) {
      // Counts up from level 1 to the last row without a gap. With rows 1 to 30, a stored 45
      // becomes 30, while 0 or less becomes 1.
      int top = 1;
      while (actorRow(s.UsingActorId, top + 1)) ++top;
      const int level = s.ActorLvId < 1 ? 1 : top;
      repairs.push_back("ActorLvId: " + std::to_string(s.ActorLvId) + " is no level of character " +
                        std::to_string(s.UsingActorId) + ", now " + std::to_string(level));
      s.ActorLvId = level;
    }
  }

  const WeaponCfgCategory* weapons = cfg ? cfg->GetCategory<WeaponCfgCategory>() : nullptr;
  if (!loaded(weapons)) return;
  const WeaponLvCfgCategory* weaponLevels = cfg->GetCategory<WeaponLvCfgCategory>();
  if (loaded(weaponLevels)) {
    auto levelRow = [&](int weapon, int level) {
      return cfg->GetEntry<WeaponLvCfgEntry>(static_cast<int64_t>(weapon) * 1000 + level) != nullptr;
    };
    for (WeaponInfo& w : s.WeaponInfoList) {
      // Left alone are levels up to 1, which GetWeaponLv reads as 1, weapons with no rows in the
      // level table, and levels that have their row.
      if (w.Level <= 1 || !levelRow(w.WeaponId, 1) || levelRow(w.WeaponId, w.Level)) continue;
      int top = 1;
      while (levelRow(w.WeaponId, top + 1)) ++top;
      repairs.push_back("WeaponInfoList: weapon " + std::to_string(w.WeaponId) + " level " +
                        std::to_string(w.Level) + " is past its table, now " + std::to_string(top));
      w.Level = top;
    }
  }
  // The weapon in use must be a weapon of the table that the player owns;
  // else the first owned one (the fist when nothing is owned).
  auto owned = [&](int weaponId) {
    // This build treats every weapon as owned, as CheckIsOwnWeapon does, so only an id missing
    // from the table is replaced.
    if (BuildSwitches::IsDyRecordScreenVersion()) return true;
    for (const WeaponInfo& w : s.WeaponInfoList)
      if (w.WeaponId == weaponId) return w.IsOwn;
    return false;
  };
  if (cfg->GetEntry<WeaponCfgEntry>(s.UsingWeaponId) && owned(s.UsingWeaponId)) return;
  // 0 means that no owned weapon was found. The search follows the table's order, not that of the
  // player's list.
  int replacement = 0;
  for (const auto& row : weapons->GetAll())
    if (owned(row.Id)) {
      replacement = row.Id;
      break;
    }
  if (replacement == 0) {
    replacement = C_DefaultWeaponId;
    // The fallback is marked as owned as well, or the next load would find it unowned and repair
    // it again.
    if (WeaponInfo* fist = FindWeapon(replacement))
      fist->IsOwn = true;
    else
      s.WeaponInfoList.push_back({replacement, true, 1});
  }
  repairs.push_back("UsingWeaponId: " + std::to_string(s.UsingWeaponId) + " is no owned weapon, now " +
                    std::to_string(replacement));
  s.UsingWeaponId = replacement;
}

void DataMgr::Dump() {
  // With no record made yet there is nothing to write, and the stored text stays as it is.
  if (!_storage) return;
  const std::string text = eng::JsonWrite(*_storage);
  // An empty text is not saved, so a failed write leaves the earlier profile in place.
  if (text.empty()) {
    eng::Log::Error(C_DataDumpEmptyError);
    return;
  }
  if (auto error = SaveText(C_StorageKey, text)) eng::Log::Error(C_DataDumpError + *error);
}

void DataMgr::OnApplicationPause(bool paused) {
  if (!paused) return;
  Dump();
  FlushSaves();
}

void DataMgr::OnApplicationQuit() {
  Dump();
  FlushSaves();
}

// Losing focus saves just as a pause does; gaining it does nothing.
void DataMgr::OnApplicationFocus(bool focused) {
  if (focused) return;
  Dump();
  FlushSaves();
}

// --- coins and weapons ---

void DataMgr::ChangeOwnCoin(int offset) {
  DataStorage& s = Storage();
  // Summed wide so a huge reward saturates instead of wrapping negative.
  int64_t sum = static_cast<int64_t>(s.OwnCoinCnt) + offset;
  // 30 coins with an offset of -50 end at 0, and a sum past the int range stops at 2147483647.
  s.OwnCoinCnt = static_cast<int>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int>::max()));
  // Listeners get the offset asked for, not the change made: in the case of 30 and -50 they get
  // -50 and 0. They run before Dump, so what they change in the record is saved with it.
  ChangeCoinCntEvent.Invoke(offset, s.OwnCoinCnt);
  Dump();
}

bool DataMgr::CheckIsOwnWeapon(int weaponId) {
  // Looked up before the build switch is tested, so the list is repaired in either build.
  WeaponInfo* w = FindWeapon(weaponId);
  if (BuildSwitches::IsDyRecordScreenVersion()) return true;
  return w && w->IsOwn;
}

// False means the weapon was owned already, and nothing is saved. A weapon missing from the list
// is added at level 1.
bool DataMgr::UnlockWeapon(int weaponId) {
  if (WeaponInfo* w = FindWeapon(weaponId)) {
    if (w->IsOwn) return false;
    w->IsOwn = true;
  } else {
    _storage->WeaponInfoList.push_back({weaponId, true, 1});
  }
  Dump();
  return true;
}

// Asking for an unlisted weapon adds it, unowned and at level 1, so a later SetWeaponNewLv finds
// an entry to change.
int DataMgr::GetWeaponLv(int weaponId) {
  if (WeaponInfo* w = FindWeapon(weaponId)) return std::max(1, w->Level);
  _storage->WeaponInfoList.push_back({weaponId, false, 1});
  return 1;
}

int DataMgr::SetWeaponNewLv(int weaponId, int level) {
  WeaponInfo* w = FindWeapon(weaponId);
  // An unlisted weapon is not added here; the returned 1 is the level GetWeaponLv would give for
  // it.
  if (!w) return 1;
  w->Level = level;
  return level;
}

}  // namespace game
