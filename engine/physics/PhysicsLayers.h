#pragma once
// The physics layers the game uses and the matrix of which layers touch.
//
//   0  "Default"   scenery and anything not placed elsewhere
//   5  "UI"        never touched by physics queries the game makes
//   8  "Player"    every actor's collider (player, ducks, boss, units);
//                  melee boxes and blast spheres query this layer only
//   9  "Ground"    floors and walls of the arenas
//   10 "Bullet"    flying and lobbed projectiles
//   11 "Trigger"   volumes such as the fall-out area below an arena
//
// By default every layer touches every other one; a scene or the game turns
// pairs off with IgnoreLayerCollision. The matrix filters solid contacts,
// trigger contacts and nothing else: queries filter with their own mask.
#include <cstdint>

namespace eng {

class PhysicsLayers {
 public:
  static constexpr int C_Default = 0;
  static constexpr int C_UI = 5;
  static constexpr int C_Player = 8;
  static constexpr int C_Ground = 9;
  static constexpr int C_Bullet = 10;
  static constexpr int C_Trigger = 11;
  static constexpr uint32_t C_AllLayers = 0xffffffffu;

  // Names the layers above in the engine's layer table (runs at load time).
  static void DefineNames();

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static bool Collide(int a, int b) { return !GetIgnoreLayerCollision(a, b); }
  // Back to "everything touches everything".
  static void ResetMatrix();
  // Bumped on every matrix change, so pairs are filtered again.
  static uint32_t Revision();
};

}  // namespace eng
