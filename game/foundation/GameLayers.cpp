/*
 * Names the game's layers and sets which pairs ignore each other, once during static
 * initialization and again on request.
 */
#include "game/foundation/GameLayers.h"

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsLayers.h"

namespace game {
namespace {
// The comma expression exists to run Install; the constant itself is just true.
const bool kInstalled = (GameLayers::Install(), true);
}  // namespace

void GameLayers::Install() {
  eng::Layers::Define(C_Player, "Player");
  eng::Layers::Define(C_Ground, "Ground");
  eng::Layers::Define(C_Bullet, "Bullet");
  eng::Layers::Define(C_Trigger, "Trigger");
  // Clears earlier exceptions first, so only the pairs in C_Apart remain apart.
  eng::PhysicsLayers::ResetMatrix();
  for (Pair p : C_Apart) eng::PhysicsLayers::IgnoreLayerCollision(p.A, p.B);
}

}  // namespace game
