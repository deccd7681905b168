/*
 * Keeps one 32-bit row per layer and writes each pair into both rows, so a lookup reads just one.
 * Each accepted write raises a counter that lets callers notice stale filtering.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Collision matrix: bit b of row a set means layers a and b ignore each other.
struct MatrixState {
  std::array<uint32_t, 32> Ignore{};
  uint32_t Revision = 0;
};
MatrixState& M() {
  static MatrixState m;
  return m;
}

bool ValidLayer(int l) { return l >= 0 && l < 32; }

}  // namespace

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!ValidLayer(a) || !ValidLayer(b)) {
    Log::Error("IgnoreLayerCollision: layer out of range 0..31");
    return;
  }
  auto& m = M();
  if (ignore) {
    m.Ignore[a] |= 1u << b;
    m.Ignore[b] |= 1u << a;
  } else {
    m.Ignore[a] &= ~(1u << b);
    m.Ignore[b] &= ~(1u << a);
  }
  ++m.Revision;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) {
  // An invalid layer counts as ignored, so Collide returns false for it; no error is logged here.
  if (!ValidLayer(a) || !ValidLayer(b)) return true;
  return (M().Ignore[a] >> b) & 1u;
}

void PhysicsLayers::ResetMatrix() {
  M().Ignore.fill(0);
  ++M().Revision;
}

uint32_t PhysicsLayers::Revision() { return M().Revision; }

}  // namespace eng
