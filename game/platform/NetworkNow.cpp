#include "game/platform/NetworkNow.h"

#include <ctime>

namespace game {

int64_t NetworkNowSec() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace game
