#include "game/home/AutoRescueTaskSys.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveCfgCategory.h"
#include "game/nettime/DeviceClock.h"
#include "game/nettime/NTPMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/SaveText.h"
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
  _data = AutoRescueTaskSysStorage{};
  const std::string key = C_StorageKey;
  std::string text = LoadText(key);
  if (text.empty()) {
    eng::Log::Error("------Load " + key + " Empty------>");
  } else if (auto err = eng::JsonRead(text, _data)) {
    eng::Log::Error("------Load " + key + " Error----EX------>" + err->Message);
    eng::Log::Error("------Load " + key + " Error----EX------>" + text);
    // Start over with an empty slot rather than run without a record.
    _data = AutoRescueTaskSysStorage{};
  }
}

void AutoRescueTaskSys::Dump() const {
  std::string text = eng::JsonWrite(_data);
  if (text.empty()) return;
  if (auto err = SaveText(C_StorageKey, text))
    eng::Log::Error(std::string("------Pve ") + C_StorageKey + " Error---------->" + *err);
}

int AutoRescueTaskSys::CurPveId() {
  const auto* table = CfgMgr::Instance()->GetCategory<PveCfgCategory>();
  if (!table || table->GetAll().empty()) return 0;
  PveData* pve = PveData::Instance();
  for (const PveCfgEntry& row : table->GetAll())
    if (!pve->CheckPveIsFinished(row.Id)) return row.Id;
  return table->GetAll().back().Id;
}

RescueTaskInfo AutoRescueTaskSys::GetInfo() const {
  RescueTaskInfo info;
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
    default: return 1;
  }
  const int64_t remain = _data.CompleteTime - NowSec();
  return static_cast<int>(std::clamp<int64_t>(remain, 0, INT32_MAX));
}

bool AutoRescueTaskSys::CanComplete() const {
  return _data.State == RescueTaskState::InTask && GetRemainSeconds() == 0;
}

bool AutoRescueTaskSys::TryComplete() {
  if (!CanComplete()) return false;
  _data.State = RescueTaskState::CanGetReward;
  Dump();
  CompleteTaskEvent.Invoke();
  return true;
}

void AutoRescueTaskSys::GetTask() {
  if (_data.State != RescueTaskState::CanGet) return;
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
  if (const PveCfgEntry* row = PveRow(_data.PveId)) coin = row->RescueTaskRewardCoin;
  _data.State = RescueTaskState::CanGet;
  Dump();
  return true;
}

}  // namespace game
