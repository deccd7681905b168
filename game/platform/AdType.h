/*
 * Tells the kinds of ad apart for requests and results.
 */
#pragma once
#include <cstdint>

namespace game {

enum class AdType : int32_t { None = 0, Interstitial = 1, RewardVideo = 2, Banner = 3 };

}  // namespace game
