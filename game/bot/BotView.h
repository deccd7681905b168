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

// A red patch on the ground (where a blow is about to land), as drawn: a
// disc or a box, maybe turned, flat on the floor.
struct BotPatch {
  eng::Mat4 FromPatch{1};  // the patch mesh's own space (a unit box or disc) -> world
  eng::Mat4 ToPatch{1};    // and back
  bool Round = false;
  eng::Vec3 Centre{0};

  bool Contains(eng::Vec3 world) const;
  // From a point inside: the ground step to the nearest point of its edge
  // (zero if outside).
  eng::Vec3 WayOut(eng::Vec3 world) const;
  // The same patch with margin more all round.
  BotPatch Grown(float margin) const;
  // A patch drawn by the mesh matrix of a flat box or disc.
  static BotPatch Of(const eng::Mat4& meshMatrix, bool round);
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
  // Red patches on the ground in the picture (looked for only while a boss
  // is up: nothing else draws them).
  std::vector<BotPatch> Patches;

  // Looks at the screen the camera draws.
  static BotView Look(const ActorRoot* self, const eng::Camera* camera);
  // Whether a ground point shows inside the camera's picture.
  static bool OnScreen(const eng::Camera& camera, eng::Vec3 world);
};

}  // namespace game
