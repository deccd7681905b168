#pragma once
// The idle rescue task: take a task for the player's current chapter, wait
// its RescueTaskSeconds of network time, collect RescueTaskRewardCoin coins
// (twice after an ad, paid by the window). One slot, one instance for the
// whole run, its record kept under "AutoRescueTaskSysStorage".
//
// Time: network time (NTPMgr). Until network time was ever obtained the
// device clock stands in, across launches too, so a task taken yesterday is
// done today. A clock set back makes the wait longer, never shorter.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/foundation/Singleton.h"
#include "game/home/AutoRescueTaskSysStorage.h"

namespace game {

struct RescueTaskInfo {
  int PveId = 0;
  std::string Name;
  int Seconds = 0;
  int RewardCoin = 0;
};

class AutoRescueTaskSys : public Singleton<AutoRescueTaskSys> {
 public:
  static constexpr const char* C_StorageKey = "AutoRescueTaskSysStorage";

  // Raised when a running task becomes done (TryComplete).
  eng::Event<> CompleteTaskEvent;

  // Creates the instance (loading the record) if there is none.
  static void Init() { Instance(); }
  bool Initialize() override;

  RescueTaskState CurState() const { return _data.State; }
  const AutoRescueTaskSysStorage& Data() const { return _data; }
  // The current chapter in CanGet, else the record's, with its texts.
  RescueTaskInfo GetInfo() const;
  // InTask: seconds left (never below 0); CanGetReward: 0; otherwise 1.
  int GetRemainSeconds() const;
  bool CanComplete() const;
  bool TryComplete();
  void GetTask();
  bool GetReward(int& coin);
  // Writes the record. Every change of state also writes it at once, so a
  // collected reward cannot be collected again after a crash.
  void Dump() const;

  // The first chapter in table order not finished yet, else the last one.
  static int CurPveId();
  // Now as the task counts it (see the banner).
  static int64_t NowSec();

 private:
  void Load();
  // A loaded state or chapter the tables do not know starts the slot over.
  void RepairLoaded(std::vector<std::string>& repairs);

  AutoRescueTaskSysStorage _data;
};

}  // namespace game
