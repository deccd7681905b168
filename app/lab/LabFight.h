#pragma once
// The combat lab's fight, built into the current scene: the services it
// needs (sound, HUD, effects, the input service with its on-screen
// joystick), the arena (a floor over water with a fall-out area below, the
// camera and the sun), the player, the ducks in rings around it, the
// chapter's boss in the far corner and, when asked, the fight bot on the
// joystick. Used by `duckbrawl lab` and the fight benchmarks.
#include "engine/core/MathTypes.h"

namespace app {

class LabMode;

struct LabArgs {
  int Weapon = 101;  // the player's weapon and level
  int Level = 1;
  int Ducks = 10;
  int DuckWeapon = 101001;
  int Boss = 0;  // chapter, 0 = none
  bool Bot = false;
  float ArenaHalf = 7;  // the floor is twice this across
};

// The tables must be loaded; missing rows leave the defaults.
LabMode* BuildLabFight(const LabArgs& a);

}  // namespace app
