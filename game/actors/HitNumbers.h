#pragma once
// The numbers a fight shows for landed hits and life steal, rising from the
// actor's head over its bars: the player's damage, a duck's or the boss's
// damage (crit style for a crit), and the life stolen. Listens to
// ActorRoot's events; the running mode controller subscribes it.
namespace game {

class ActorRoot;
struct ActorHitLanded;

class HitNumbers {
 public:
  static void OnHitLanded(const ActorHitLanded& hit);
  static void OnLifeStolen(ActorRoot* actor, int amount);
};

}  // namespace game
