#pragma once
// How the bot plays, from what it sees: walk toward the nearest duck (the
// boss once no duck is left in view), let go of the stick within reach so
// the character strikes, keep it let go while its own swing plays, and back
// away from the boss while it spins close by, and keep off the floor's edge. The answer is the stick: a
// direction on the ground plane, or zero for "let go".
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
  // Ducks first; the boss is fought when none is left in view.
  bool FightBoss = true;
  // The floor it stands on, as the screen shows it: half its size around
  // Centre (0 = no edge known). Near the edge it walks back in before it
  // goes for a duck outside, so a shove does not send it into the water.
  eng::Vec3 Centre{0};
  float FloorHalf = 0;
  float EdgeMargin = 1.8f;
};

class BotBrain {
 public:
  static eng::Vec3 Decide(const BotView& view, const BotSettings& settings);
  // The fighter it goes for, or none.
  static const BotSeen* Pick(const BotView& view, const BotSettings& settings);
};

}  // namespace game
