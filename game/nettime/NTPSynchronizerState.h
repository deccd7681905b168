#pragma once
#include <cstdint>

namespace game {

// Where a heartbeat query stands; the main thread sets None when it has
// taken the result.
enum class NTPSynchronizerState : int32_t {
  None = 0,
  Working = 1,
  NetNotReachable = 2,
  Succeed = 3,
  Failed = 4,
};

}  // namespace game
