/*
 * Runs the rescue task as a small state machine over one stored record. GetTask moves CanGet to
 * InTask, TryComplete moves InTask to CanGetReward once the end time has come, and GetReward moves
 * back to CanGet. Each of them checks the state first, so a call out of turn changes nothing, and
 * writes the record through Dump. The record holds the end time and not a countdown, so the wait
 * goes on while the game is closed.
 */
#include "game/home/AutoRescueTaskSys.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveCfgCategory.h"
#include "game/nettime/DeviceClock.h"
#include "game/nettime/NTPMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/SaveText.h"
#include "game/persistence/StoredRecord.h"
#include "game/platform/GASys.h"

namespace game {

namespace {

const PveCfgEntry* PveRow(int pveId) { return CfgMgr::Instance()->GetEntry<PveCfgEntry>(pveId); }

}  // namespace

bool AutoRescueTaskSys::Initialize() {
  Load();
  return true;
}

void AutoRescueTaskSys::Load() {
  // The default record is an open slot, which is what an empty text leaves in place.
  _data = AutoRescueTaskSysStorage{};
  const std::string key = C_StorageKey;
  std::string text = LoadText(key);
  RecordRepairs repairs;
  if (text.empty()) {
    eng::Log::Error("------Load " + key + " Empty------>");
  } else if (auto err = ReadStoredRecord(text, _data, repairs)) {
    eng::Log::Error("------Load " + key + " Error----EX------>" + *err);
    eng::Log::Error("------Load " + key + " Error----EX------>" + text);
    // Start over with an empty slot rather than run without a record.
    _data = AutoRescueTaskSysStorage{};
    KeepDamagedCopy(key, text);
  } else {
    // Repairs change only the record in memory; the next Dump writes them to storage.
    RepairLoaded(repairs);
    if (!repairs.empty()) {
      LogRepairs(key, repairs);
      KeepDamagedCopy(key, text);
    }
  }
}

void AutoRescueTaskSys::RepairLoaded(std::vector<std::string>& repairs) {
  const auto state = _data.State;
  // A state the window has no look for, or a task of a chapter the table no
  // longer has, starts the slot over.
  if (state != RescueTaskState::CanGet && state != RescueTaskState::InTask && state != RescueTaskState::CanGetReward) {
    repairs.push_back("State: " + std::to_string(static_cast<int>(state)) + " is no task state, now CanGet");
    _data = AutoRescueTaskSysStorage{};
  } else if (state != RescueTaskState::CanGet && !PveRow(_data.PveId)) {
    repairs.push_back("PveId: " + std::to_string(_data.PveId) + " is no chapter of a running task, now CanGet");
    _data = AutoRescueTaskSysStorage{};
  } else if (state == RescueTaskState::InTask && _data.CompleteTime <= 0) {
    // A running task without its end time waits its whole time again.
    const PveCfgEntry* row = PveRow(_data.PveId);
    // The row cannot be null here, since the branch above has caught a running task whose chapter
    // has none.
    _data.CompleteTime = NowSec() + row->RescueTaskSeconds;
    repairs.push_back("CompleteTime: no end time for a running task, now its whole wait from now");
  }
}

void AutoRescueTaskSys::Dump() const {
  std::string text = eng::JsonWrite(_data);
  if (text.empty()) return;
  // A failed save is only logged, and the state in memory stays changed.
  if (auto err = SaveText(C_StorageKey, text))
    eng::Log::Error(std::string("------Pve ") + C_StorageKey + " Error---------->" + *err);
}

int AutoRescueTaskSys::CurPveId() {
  const auto* table = CfgMgr::Instance()->GetCategory<PveCfgCategory>();
  if (!table || table->GetAll().empty()) return 0;
  PveData* pve = PveData::Instance();
  // With rows 101, 102 and 103 and only 101 finished this gives 102; with all three finished the
  // loop falls through to 103.
  for (const PveCfgEntry& row : table->GetAll())
    if (!pve->CheckPveIsFinished(row.Id)) return row.Id;
  return table->GetAll().back().Id;
}

RescueTaskInfo AutoRescueTaskSys::GetInfo() const {
  RescueTaskInfo info;
  // GetReward leaves the old chapter in the record, so in CanGet the stored PveId is stale and the
  // current chapter is worked out instead.
  info.PveId = _data.State == RescueTaskState::CanGet ? CurPveId() : _data.PveId;
  if (const PveCfgEntry* row = PveRow(info.PveId)) {
    info.Name = row->Name;
    info.Seconds = row->RescueTaskSeconds;
    info.RewardCoin = row->RescueTaskRewardCoin;
  }
  return info;
}

// Network time, or the device's UTC clock until network time was obtained.
int64_t AutoRescueTaskSys::NowSec() {
  if (NTPMgr::HasInstance()) return NTPMgr::Instance()->GetCurNTPTimeStampSec();
  return DeviceClock::UtcNowMs() / 1000;
}

int AutoRescueTaskSys::GetRemainSeconds() const {
  switch (_data.State) {
    case RescueTaskState::InTask: break;
    case RescueTaskState::CanGetReward: return 0;
    // An open slot answers 1, so that 0 is left to mean a finished wait.
    default: return 1;
  }
  const int64_t remain = _data.CompleteTime - NowSec();
  // Clamped in 64 bits before narrowing: an end time of 1000 gives 60 at 940 and 0 at 1005.
  return static_cast<int>(std::clamp<int64_t>(remain, 0, INT32_MAX));
}

bool AutoRescueTaskSys::CanComplete() const {
  return _data.State == RescueTaskState::InTask && GetRemainSeconds() == 0;
}

bool AutoRescueTaskSys::TryComplete() {
  if (!CanComplete()) return false;
  _data.State = RescueTaskState::CanGetReward;
  Dump();
  // Raised after the state is set and saved, so listeners already see CanGetReward.
  CompleteTaskEvent.Invoke();
  return true;
}

void AutoRescueTaskSys::GetTask() {
  if (_data.State != RescueTaskState::CanGet) return;
  // Must be read before State changes, because in InTask GetInfo would answer with the record's
  // old chapter.
  RescueTaskInfo info = GetInfo();
  _data.PveId = info.PveId;
  _data.CompleteTime = NowSec() + info.Seconds;
  _data.State = RescueTaskState::InTask;
  Dump();
  GASys::Instance()->GetRescueTask(info.PveId);
}

bool AutoRescueTaskSys::GetReward(int& coin) {
  coin = 0;
  if (_data.State != RescueTaskState::CanGetReward) return false;
  // Only reports the amount; paying it is up to the caller. Without a row coin stays 0 and the
  // slot is still freed.
  if (const PveCfgEntry* row = PveRow(_data.PveId)) coin = row->RescueTaskRewardCoin;
  _data.State = RescueTaskState::CanGet;
  Dump();
  return true;
}

}  // namespace game
