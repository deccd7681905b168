#pragma once
// The rescue task record, stored as JSON under "AutoRescueTaskSysStorage".
#include <cstdint>
#include <tuple>

#include "engine/core/Json.h"
#include "game/home/RescueTaskState.h"

namespace game {

struct AutoRescueTaskSysStorage {
  RescueTaskState State = RescueTaskState::CanGet;
  int32_t PveId = 0;         // the chapter of the running or finished task
  int64_t CompleteTime = 0;  // network seconds since 1970 at which it is done
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(AutoRescueTaskSysStorage, State), DB_JF(AutoRescueTaskSysStorage, PveId),
                      DB_JF(AutoRescueTaskSysStorage, CompleteTime)};
  }
};

}  // namespace game
