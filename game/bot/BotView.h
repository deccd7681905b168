#pragma once
// What the bot sees of a fight, and nothing more: the fighters the fight
// camera shows (what kind they look like, where they stand, which animation
// each one plays), the ground points the HUD's off-screen cursors point at,
// and its own character. No hit points, no state machine, no timers: only
// what is on the screen.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"
#include "game/actors/ActorType.h"

namespace eng {
class Camera;
}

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
  std::vector<BotSeen> Others;   // on the screen
  // Where each off-screen cursor at the screen's edge points: the ground
  // under the cursor, so walking there heads for the duck behind it.
  std::vector<eng::Vec3> Cursors;

  // Looks at the screen the camera draws.
  static BotView Look(const ActorRoot* self, const eng::Camera* camera);
  // Whether a ground point shows inside the camera's picture.
  static bool OnScreen(const eng::Camera& camera, eng::Vec3 world);
};

}  // namespace game
