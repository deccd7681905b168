#pragma once
// The game's physics layers and which of them touch. Installed when the game
// is loaded, before any scene or template is built (their files name these
// layers); Install is idempotent and restores the plan after a test changed
// the matrix.
//
//   0  "Default"   scenery and anything not placed elsewhere
//   8  "Player"    every actor's collider (player, ducks, boss); melee boxes
//                  and blast spheres query this layer only
//   9  "Ground"    floors and walls of the arenas
//   10 "Bullet"    flying and lobbed projectiles
//   11 "Trigger"   volumes such as the fall-out area below an arena
//
// Bullets pass each other and the trigger volumes; trigger volumes ignore
// each other and the ground. Every other pair touches.
namespace game {

class GameLayers {
 public:
  static constexpr int C_Default = 0;
  static constexpr int C_Player = 8;
  static constexpr int C_Ground = 9;
  static constexpr int C_Bullet = 10;
  static constexpr int C_Trigger = 11;

  struct Pair {
    int A, B;
  };
  static constexpr Pair C_Apart[] = {
      {C_Bullet, C_Bullet}, {C_Bullet, C_Trigger}, {C_Trigger, C_Trigger}, {C_Trigger, C_Ground}};

  static void Install();
};

}  // namespace game
