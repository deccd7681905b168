#pragma once
// The layer collision matrix: which pairs of layers 0..31 touch. By default
// every layer touches every other one; the game names its layers and turns
// pairs off with IgnoreLayerCollision. The matrix filters solid contacts,
// trigger contacts and nothing else: queries filter with their own mask.
#include <cstdint>

namespace eng {

class PhysicsLayers {
 public:
  static constexpr int C_Default = 0;
  static constexpr uint32_t C_AllLayers = 0xffffffffu;

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool Collide(int a, int b) { return !GetIgnoreLayerCollision(a, b); }
  // Back to "everything touches everything".
  static void ResetMatrix();
  // Bumped on every matrix change, so pairs are filtered again.
  static uint32_t Revision();
};

}  // namespace eng
