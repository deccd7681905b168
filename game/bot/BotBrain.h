#pragma once
// How the bot plays, from what it sees: walk toward the nearest duck (the
// boss once no duck is left in view), let go of the stick within reach so
// the character strikes, keep it let go while its own swing plays, and back
// away from the boss while it spins close by. The answer is the stick: a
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
};

class BotBrain {
 public:
  static eng::Vec3 Decide(const BotView& view, const BotSettings& settings);
  // The fighter it goes for, or none.
  static const BotSeen* Pick(const BotView& view, const BotSettings& settings);
};

}  // namespace game
