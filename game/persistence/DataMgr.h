#pragma once
// DataMgr: the player's lasting progress (coins, character, weapons, name,
// endless records, battle count), kept as one DataStorage and saved as JSON
// under "DataStorage" in the key-value store. Loaded once at boot after the
// tables (the default weapon list and start coins come from them).
//
// Saved by ChangeOwnCoin, by an UnlockWeapon that changed something, and when
// the app loses focus, is paused or quits; every other change stays in memory
// until the next of these (a purchase changes its goods first, so that the
// coin change's save holds both). A first launch stores nothing until that first save.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/foundation/ComponentSingleton.h"
#include "game/persistence/DataStorage.h"

namespace game {

class DataMgr : public ComponentSingleton<DataMgr> {
 public:
  static constexpr const char* C_StorageKey = "DataStorage";
  static constexpr int C_DefaultActorId = 101;
  static constexpr int C_DefaultWeaponId = 101;
  static constexpr int C_RecordScreenInitCoin = 100000;
  static inline const std::string C_DefaultPlayerName = "Tuvelo";

  // (offset as asked, new total) after every ChangeOwnCoin, before the save.
  eng::Event<int, int> ChangeCoinCntEvent;

  // Properties: read and write the record; writing does not save.
  int UsingWeaponId() const;
  // Also ends any weapon trial (ToPveParam::TryWeaponId = 0).
  void SetUsingWeaponId(int weaponId);
  int UsingActorId() const;
  void SetUsingActorId(int actorId);
  int UsingActorLevel() const;
  void SetUsingActorLevel(int level);
  const std::string& PlayerName() const;
  void SetPlayerName(const std::string& name);
  int HisMaxLevel() const;
  void SetHisMaxLevel(int wave);
  int HisMaxKill() const;
  void SetHisMaxKill(int kills);
  int BattledCnt() const;
  void SetBattledCnt(int count);
  int OwnCoinCnt() const;
  // Raises no event; coins normally change through ChangeOwnCoin.
  void SetOwnCoinCnt(int coins);
  // The last SkinCfg row (in table order) whose NeedLv the level reaches; 1 if none.
  int UsingActorSkinId() const;

  void Load();
  void Dump();

  // Coins = max(0, coins + offset); raises ChangeCoinCntEvent; saves.
  void ChangeOwnCoin(int offset);
  bool CheckIsOwnWeapon(int weaponId);
  // True when this call made the weapon owned (and saved).
  bool UnlockWeapon(int weaponId);
  // The weapon's level, at least 1; a weapon without a record gets one.
  int GetWeaponLv(int weaponId);
  // The new level, or 1 (and nothing changed) for a weapon without a record.
  int SetWeaponNewLv(int weaponId, int level);

  // The record, or null before Load or first use.
  const DataStorage* GetStorage() const { return _storage.get(); }

  void OnApplicationPause(bool paused) override;
  // What changed in memory only reaches the store before the process ends.
  void OnApplicationQuit() override;
  void OnApplicationFocus(bool focused) override;

 private:
  DataStorage& Storage() const;
  void InitDefault() const;
  static std::vector<WeaponInfo> DefaultWeaponList();
  // Checks the loaded ids and counts against the tables, fixing each alone.
  void RepairAgainstTables(std::vector<std::string>& repairs);
  // Builds the defaults, or the default weapon list, when missing.
  void RepairWeapons();
  WeaponInfo* FindWeapon(int weaponId);

  // Built lazily by the getters, so they stay const.
  mutable std::unique_ptr<DataStorage> _storage;
};

}  // namespace game
