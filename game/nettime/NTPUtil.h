#pragma once
// Conversions between date-times and whole seconds since 1970-01-01.
#include <cstdint>

#include "game/nettime/DateTime.h"

namespace game {

class NTPUtil {
 public:
  static DateTime Epoch() { return DateTime::FromUnixMs(0); }
  // Seconds since the epoch, rounded to the nearest second with halves to
  // even. The kind is not considered: a local date-time gives local seconds.
  static int64_t CaculateTimeStampSec(const DateTime& dt);
  static DateTime TimeStampSecToDateTime(int64_t seconds) { return Epoch().AddSeconds(seconds); }
  // Nearest integer, halves to even.
  static int64_t RoundHalfEven(double v);
};

}  // namespace game
