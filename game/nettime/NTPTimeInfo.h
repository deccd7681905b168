#pragma once
#include <cstdint>

#include "game/nettime/DateTime.h"

namespace game {

// The last good network time and the engine's real time when it was taken.
struct NTPTimeInfo {
  float StartupOffset = 0;  // real seconds since start at that moment
  DateTime SvrDateTime;     // UTC
  int64_t SvrTimeStamp = 0;  // whole seconds since 1970; 0: never taken
};

}  // namespace game
