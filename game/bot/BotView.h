#pragma once
// What the bot sees of a fight, and nothing more: where the fighters stand
// around its character, what kind they look like (a duck, the boss) and
// which animation each one plays (a swing, the boss's spin, a fall). No hit
// points, no state machine, no timers: only what is on the screen.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/actors/ActorType.h"

namespace game {

class ActorRoot;

struct BotSeen {
  ActorType Kind = ActorType::None;
  eng::Vec3 Position{0};
  std::string Anim;    // the animation it plays now ("" when none shows)
  bool Down = false;   // it plays its death
  bool Spinning = false;  // the boss's spinning charge
};

struct BotView {
  bool HasSelf = false;
  eng::Vec3 Self{0};
  std::string SelfAnim;
  bool SelfDown = false;
  bool SelfStriking = false;  // its own swing is playing
  std::vector<BotSeen> Others;

  // Looks around the character within radius.
  static BotView Look(const ActorRoot* self, float radius);
};

}  // namespace game
