#pragma once
// The sound a struck actor makes when a blow lands, on its own source: a pan
// holder's block or break (the clip the blow brings), else a duck's quack,
// one of three. Heard at the priority of whichever of target and attacker
// matters more, so a duck quacking under the player's blow keeps its channel.
// A blow that does not land makes no sound here. The quack is picked from
// the cosmetic random stream: which clip plays never moves the fight.
#include <string>

namespace game {

struct ActorHitLanded;

class HitSounds {
 public:
  // The clip for a landed hit, empty for none.
  static std::string ClipFor(const ActorHitLanded& hit);
  static void OnHitLanded(const ActorHitLanded& hit);
};

}  // namespace game
