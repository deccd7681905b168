#pragma once
#include <functional>

#include "game/platform/AdSessionResult.h"

namespace game {

using AdSessionDelegate = std::function<void(const AdSessionResult&)>;

}  // namespace game
