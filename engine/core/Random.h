#pragma once
// Seeded randomness for the game. In deterministic mode the engine seeds it
// from --seed, so the same inputs give the same run.
//
// Choices no outcome may depend on (which of three quacks plays) draw from a
// second stream, seeded with the first: drawing them never moves the main one.
#include <cstdint>
#include <random>

namespace eng {

class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t CurrentSeed();
  static float Value();                      // [0, 1)
  static float Range(float min, float max);  // [min, max)
  static int Range(int min, int maxExclusive);
  static std::mt19937_64& Engine();
  // Range on the cosmetic stream.
  static int CosmeticRange(int min, int maxExclusive);
};

}  // namespace eng
