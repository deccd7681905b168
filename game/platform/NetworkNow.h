#pragma once
// "Now" for ads and analytics: the network time in whole seconds since
// 1970 UTC. The one place that reads it.
#include <cstdint>

namespace game {

int64_t NetworkNowSec();

}  // namespace game
