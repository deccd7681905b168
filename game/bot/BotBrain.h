#pragma once
// How the bot plays, from what it sees: walk toward the nearest duck on the
// screen, else toward an off-screen cursor (a duck behind the edge), else
// the boss once no duck shows at all, else it looks around: the middle of
// the floor, then its far corners and its near ones in turn, until something
// shows;
// let go of the stick within reach so the character strikes, keep it let go
// while its own swing plays, back away from the boss while it spins close
// by, and keep off the water along the floor's edge. Settings a person's
// skill decides add stepping out of the boss's red patches, backing out of
// a crowd and forgetting the off-screen cursors. The answer is the
// stick: a direction on the ground plane, or zero for "let go".
#include "engine/core/MathTypes.h"
#include "game/bot/BotView.h"

namespace game {

struct BotSettings {
  // The weapon's reach as the weapon screen shows it. The bot lets go a
  // little inside it, so a duck that steps back is still in reach.
  float Reach = 1;
  float LetGoShare = 0.85f;
  // The spin hits around the boss: stay this far from a spinning boss.
  float SpinKeepAway = 3.5f;
  // Ducks first; the boss is fought when no duck shows, not even a cursor.
  bool FightBoss = true;
  // The floor it stands on, as the screen shows it: its half size along x
  // and z around Centre (zero = no edge known). Near the edge it walks back
  // in before it goes for a duck outside, so a shove does not send it into
  // the water.
  eng::Vec3 Centre{0};
  eng::Vec2 FloorHalf{0};
  float EdgeMargin = 1.8f;
  // How close it comes to a point of its look-around before the next one.
  float SearchArrive = 1.0f;
  // Steps out of the red patches the boss winds up a blow with, this far
  // past their edge, even mid-swing.
  bool StepOutOfPatches = false;
  float PatchMargin = 0.6f;
  // Heads for the off-screen cursors (a player who lost track of them
  // looks around instead).
  bool FollowCursors = true;
  // Backs away from a crowd of this many ducks within CrowdRadius when none
  // is in reach to strike (0: never).
  int CrowdLimit = 0;
  float CrowdRadius = 2.5f;
};

// Where the look-around has got to: 0 the middle, then the corners.
struct BotSearch {
  int Leg = 0;
};

class BotBrain {
 public:
  // search carries the look-around from one frame to the next; without it
  // the bot walks back to the middle and waits there.
  static eng::Vec3 Decide(const BotView& view, const BotSettings& settings, BotSearch* search = nullptr);
  // The fighter it goes for, or none.
  static const BotSeen* Pick(const BotView& view, const BotSettings& settings);
};

}  // namespace game
