#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "game/bot/BotBrain.h"

namespace {

using game::ActorType;
using game::BotSeen;
using game::BotView;

BotSeen Duck(float x, float z, bool down = false) {
  BotSeen s;
  s.Kind = ActorType::NPC;
  s.Position = {x, 0, z};
  s.Down = down;
  s.Anim = down ? "dying" : "move";
  return s;
}

BotSeen Boss(float x, float z, bool spinning) {
  BotSeen s;
  s.Kind = ActorType::Boss;
  s.Position = {x, 0, z};
  s.Spinning = spinning;
  s.Anim = spinning ? "rotate_attack" : "idle";
  return s;
}

TEST(BotBrainTest, StickFromWhatItSees) {
  struct Case {
    const char* Name;
    std::vector<BotSeen> Others;
    std::vector<eng::Vec3> Cursors;
    bool Striking, Down;
    eng::Vec3 Self;
    eng::Vec3 Expect;  // zero = let go
  };
  const eng::Vec3 o(0);
  const Case cases[] = {
      {"walks to the nearest duck", {Duck(0, 5), Duck(3, 0), Duck(-4, -4)}, {}, false, false, o, {1, 0, 0}},
      {"lets go within reach", {Duck(0, 0.7f), Duck(3, 0)}, {}, false, false, o, {0, 0, 0}},
      {"just outside the let-go share walks on", {Duck(0, 0.9f)}, {}, false, false, o, {0, 0, 1}},
      {"its own swing is left alone", {Duck(0, 4)}, {}, true, false, o, {0, 0, 0}},
      {"fallen ducks are passed over", {Duck(1, 0, true), Duck(0, -3)}, {}, false, false, o, {0, 0, -1}},
      {"the boss once no duck is left", {Boss(-5, 0, false), Duck(2, 0, true)}, {}, false, false, o, {-1, 0, 0}},
      {"a duck on screen before a cursor", {Duck(0, 3)}, {{2, 0, 0}}, false, false, o, {0, 0, 1}},
      {"a cursor before the boss", {Boss(-5, 0, false)}, {{0, 0, 6}, {4, 0, 0}}, false, false, o, {1, 0, 0}},
      {"backs away from a spin close by", {Boss(2, 0, true), Duck(3, 0)}, {}, false, false, o, {-1, 0, 0}},
      {"a spin far off does not matter", {Boss(0, 8, true), Duck(3, 0)}, {}, false, false, o, {1, 0, 0}},
      {"backs away even mid-swing", {Boss(0, -1, true)}, {}, true, false, o, {0, 0, 1}},
      {"down: hands off", {Duck(3, 0)}, {{3, 0, 0}}, false, true, o, {0, 0, 0}},
      {"nothing in view: back to the middle", {}, {}, false, false, {0, 0, -4}, {0, 0, 1}},
      {"nothing in view, in the middle: waits", {}, {}, false, false, {0.5f, 0, 0}, {0, 0, 0}},
      {"at the water's edge: back in first", {Duck(7, 0)}, {}, false, false, {3.5f, 0, 0}, {-1, 0, 0}},
      {"the long side has room", {Duck(0, 9)}, {}, false, false, {0, 0, 6}, {0, 0, 1}},
  };
  game::BotSettings settings;
  settings.Reach = 1;
  // A floor 10 wide (x) and 20 long (z): water past x = +-5.
  settings.FloorHalf = {5, 10};
  settings.EdgeMargin = 1.8f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BotView v;
    v.HasSelf = true;
    v.Self = c.Self;
    v.Others = c.Others;
    v.Cursors = c.Cursors;
    v.SelfStriking = c.Striking;
    v.SelfDown = c.Down;
    const eng::Vec3 stick = game::BotBrain::Decide(v, settings);
    EXPECT_NEAR(stick.x, c.Expect.x, 1e-5f);
    EXPECT_NEAR(stick.y, 0, 1e-5f);
    EXPECT_NEAR(stick.z, c.Expect.z, 1e-5f);
  }
}

// With nothing on the screen it looks around: the middle, then the far
// corners and the near ones; anything that shows starts the round again.
TEST(BotBrainTest, NothingOnScreenLooksAroundTheFloor) {
  game::BotSettings settings;
  settings.FloorHalf = {5, 10};
  settings.EdgeMargin = 1;
  game::BotSearch search;
  BotView v;
  v.HasSelf = true;
  auto stickAt = [&](eng::Vec3 self) {
    v.Self = self;
    return game::BotBrain::Decide(v, settings, &search);
  };
  const eng::Vec3 corners[] = {{3, 0, 8}, {-3, 0, 8}, {-3, 0, -8}, {3, 0, -8}};
  // At the middle: on to the first corner; at each corner: on to the next.
  eng::Vec3 at(0);
  for (const eng::Vec3& next : corners) {
    SCOPED_TRACE(next.x + next.z);
    const eng::Vec3 stick = stickAt(at);
    const eng::Vec3 want = glm::normalize(next - at);
    EXPECT_NEAR(stick.x, want.x, 1e-5f);
    EXPECT_NEAR(stick.z, want.z, 1e-5f);
    at = next;
  }
  // From the last corner back to the middle.
  EXPECT_NEAR(stickAt(at).z, glm::normalize(-at).z, 1e-5f);
  // A duck shows on the way: it is fought, and the round starts over.
  v.Others = {Duck(-3, -7)};
  stickAt({-3, 0, -4});
  EXPECT_EQ(search.Leg, 0);
}

// What a person's skill adds: stepping out of a red patch (the shortest way,
// past the edge, even mid-swing), backing out of a crowd when nothing is in
// reach, and looking around instead of following cursors it lost.
TEST(BotBrainTest, SkillSettingsReadPatchesCrowdsAndCursors) {
  // A disc of radius 1.5 at (0, 0, 1) and a 2 x 1 box at (-2, 0, 0) turned 90 degrees.
  const game::BotPatch disc = game::BotPatch::Of(
      glm::scale(glm::translate(eng::Mat4(1), eng::Vec3(0, 0.03f, 1)), eng::Vec3(3, 0.01f, 3)), true);
  const eng::Mat4 turned = glm::rotate(glm::translate(eng::Mat4(1), eng::Vec3(-2, 0.03f, 0)), glm::radians(90.f),
                                       eng::Vec3(0, 1, 0));
  const game::BotPatch box = game::BotPatch::Of(glm::scale(turned, eng::Vec3(2, 0.01f, 1)), false);
  struct Case {
    const char* Name;
    std::vector<BotSeen> Others;
    std::vector<game::BotPatch> Patches;
    std::vector<eng::Vec3> Cursors;
    eng::Vec3 Self;
    bool StepOut, Follow, Striking;
    int CrowdLimit;
    eng::Vec3 Expect;
  };
  const eng::Vec3 o(0);
  const std::vector<BotSeen> crowd = {Duck(1.5f, 0), Duck(1.5f, 1), Duck(1.5f, -1), Duck(2, 0)};
  const Case cases[] = {
      {"out of the disc the short way", {Duck(0, 4)}, {disc}, {}, {0, 0, 0.5f}, true, true, false, 0, {0, 0, -1}},
      {"a patch unread: on to the duck", {Duck(0, 4)}, {disc}, {}, {0, 0, 0.5f}, false, true, false, 0, {0, 0, 1}},
      {"out even mid-swing", {Duck(0, 0.5f)}, {disc}, {}, {0, 0, 0.5f}, true, true, true, 0, {0, 0, -1}},
      // Just past the rim, inside the margin: still on its way out.
      {"past the rim, within the margin", {Duck(0, 4)}, {disc}, {}, {0, 0, -0.8f}, true, true, false, 0, {0, 0, -1}},
      {"well clear: the patch is no matter", {Duck(0, 4)}, {disc}, {}, {0, 0, -2}, true, true, false, 0, {0, 0, 1}},
      // The turned box is 1 wide along x: out along x, not along its long side.
      {"out of a turned box", {Duck(4, 0)}, {box}, {}, {-2.2f, 0, 0.3f}, true, true, false, 0, {-1, 0, 0}},
      {"a crowd with none in reach: backs out", crowd, {}, {}, o, false, true, false, 4, {-1, 0, 0}},
      {"a crowd below the limit: goes in", crowd, {}, {}, o, false, true, false, 5, {1, 0, 0}},
      {"a crowd with one in reach: strikes", {Duck(0.6f, 0), Duck(1.5f, 1), Duck(1.5f, -1), Duck(2, 0)}, {}, {}, o,
       false, true, false, 4, {0, 0, 0}},
      {"cursors followed", {}, {}, {{4, 0, 0}}, {0, 0, -4}, false, true, false, 0, {0.70711f, 0, 0.70711f}},
      {"cursors lost: looks around", {}, {}, {{4, 0, 0}}, {0, 0, -4}, false, false, false, 0, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    game::BotSettings settings;
    settings.Reach = 1;
    settings.FloorHalf = {5, 10};
    settings.StepOutOfPatches = c.StepOut;
    settings.FollowCursors = c.Follow;
    settings.CrowdLimit = c.CrowdLimit;
    BotView v;
    v.HasSelf = true;
    v.Self = c.Self;
    v.Others = c.Others;
    v.Patches = c.Patches;
    v.Cursors = c.Cursors;
    v.SelfStriking = c.Striking;
    const eng::Vec3 stick = game::BotBrain::Decide(v, settings);
    EXPECT_NEAR(stick.x, c.Expect.x, 1e-4f);
    EXPECT_NEAR(stick.z, c.Expect.z, 1e-4f);
  }
}

}  // namespace
