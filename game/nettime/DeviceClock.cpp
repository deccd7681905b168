/*
 * Reads the system clock in milliseconds unless a replacement source is set, in which case that
 * source's value is returned unchanged.
 */
#include "game/nettime/DeviceClock.h"

#include <chrono>

namespace game {
namespace {
std::function<int64_t()> g_source;
}

int64_t DeviceClock::UtcNowMs() {
  if (g_source) return g_source();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void DeviceClock::SetSource(std::function<int64_t()> source) { g_source = std::move(source); }

}  // namespace game
