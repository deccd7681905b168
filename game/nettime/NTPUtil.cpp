/*
 * Rounds milliseconds and fractional seconds to whole seconds, with halves going to the even
 * neighbour.
 */
#include "game/nettime/NTPUtil.h"

#include <cmath>

namespace game {

int64_t NTPUtil::CaculateTimeStampSec(const DateTime& dt) {
  int64_t ms = dt.UnixMs();
  int64_t sec = ms / 1000, rem = ms % 1000;
  // Division truncates toward zero, so times before 1970 are moved to a floor: -1500 ms becomes
  // second -2 with 500 left, and stays -2 as that is even.
  if (rem < 0) {
    rem += 1000;
    --sec;
  }
  if (rem > 500 || (rem == 500 && (sec & 1))) ++sec;
  return sec;
}

// Halves go to even under the default floating-point rounding mode, which nearbyint follows.
int64_t NTPUtil::RoundHalfEven(double v) { return static_cast<int64_t>(std::nearbyint(v)); }

}  // namespace game
