#include "engine/core/Random.h"

namespace eng {
namespace {
// Random state: one generator for the main thread and the seed it started
// from, and the cosmetic stream beside it (its seed mixed so that it does not
// repeat the main stream's draws).
constexpr uint64_t C_CosmeticMix = 0x9E3779B97F4A7C15ull;
uint64_t g_seed = 5489u;
std::mt19937_64 g_engine(g_seed);
std::mt19937_64 g_cosmetic(g_seed ^ C_CosmeticMix);

int RangeOf(std::mt19937_64& e, int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<int64_t>(e() % span));
}
}  // namespace

void Random::Seed(uint64_t seed) {
  g_seed = seed;
  g_engine.seed(seed);
  g_cosmetic.seed(seed ^ C_CosmeticMix);
}
uint64_t Random::CurrentSeed() { return g_seed; }
std::mt19937_64& Random::Engine() { return g_engine; }

float Random::Value() {
  return static_cast<float>((g_engine() >> 40) * (1.0 / 16777216.0));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

int Random::Range(int min, int maxExclusive) { return RangeOf(g_engine, min, maxExclusive); }

int Random::CosmeticRange(int min, int maxExclusive) { return RangeOf(g_cosmetic, min, maxExclusive); }

}  // namespace eng
