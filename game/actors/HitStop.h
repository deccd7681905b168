#pragma once
// The whole fight holds still for a moment when a blow crits or kills: the
// time scale drops to 0 for two or three frames (40 fps) and comes back on
// the unscaled clock. Blows landing during a stop can lengthen it up to
// C_MaxSeconds but never start another; after a stop, time runs at least
// C_GapSeconds before the next, so a crowd falling at once is one stop, not
// a slideshow. A stop does nothing while something else holds time at 0.
// Time comes back only while someone holds the tick's subscription (the
// hit presentation that requests the stops).
#include "engine/core/Event.h"

namespace eng {
class Object;
}

namespace game {

struct ActorHitLanded;

class HitStop {
 public:
  static constexpr float C_CritSeconds = 0.05f;   // 2 frames at 40 fps
  static constexpr float C_KillSeconds = 0.075f;  // 3 frames
  static constexpr float C_MaxSeconds = 0.1f;
  static constexpr float C_GapSeconds = 0.25f;

  // How long a landed blow stops the fight: 0 for an ordinary one.
  static float Seconds(const ActorHitLanded& hit);
  static void Request(float seconds);
  static bool Active();
  // Counts a running stop down once a frame while the subscription is held
  // (skipped once owner is destroyed).
  static eng::Subscription SubscribeTick(const eng::Object* owner);
  static void Tick();
  // Ends a running stop and gives its time scale back: its ticker goes.
  static void End();
  // Forgets any stop (time scale untouched): a fresh world.
  static void Reset();
};

}  // namespace game
