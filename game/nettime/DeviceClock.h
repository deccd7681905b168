#pragma once
// The device's own UTC clock in milliseconds since 1970. Tests replace it to
// play a user who sets the clock; nothing else does.
#include <cstdint>
#include <functional>

namespace game {

class DeviceClock {
 public:
  static int64_t UtcNowMs();
  // An empty function returns to the system clock. Main thread only.
  static void SetSource(std::function<int64_t()> source);
};

}  // namespace game
