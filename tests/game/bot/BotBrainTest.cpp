#include <gtest/gtest.h>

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
    bool Striking, Down;
    eng::Vec3 Expect;  // zero = let go
  };
  const Case cases[] = {
      {"walks to the nearest duck", {Duck(0, 5), Duck(3, 0), Duck(-4, -4)}, false, false, {1, 0, 0}},
      {"lets go within reach", {Duck(0, 0.7f), Duck(3, 0)}, false, false, {0, 0, 0}},
      {"just outside the let-go share walks on", {Duck(0, 0.9f)}, false, false, {0, 0, 1}},
      {"its own swing is left alone", {Duck(0, 4)}, true, false, {0, 0, 0}},
      {"fallen ducks are passed over", {Duck(1, 0, true), Duck(0, -3)}, false, false, {0, 0, -1}},
      {"the boss once no duck is left", {Boss(-5, 0, false), Duck(2, 0, true)}, false, false, {-1, 0, 0}},
      {"backs away from a spin close by", {Boss(2, 0, true), Duck(3, 0)}, false, false, {-1, 0, 0}},
      {"a spin far off does not matter", {Boss(0, 8, true), Duck(3, 0)}, false, false, {1, 0, 0}},
      {"backs away even mid-swing", {Boss(0, -1, true)}, true, false, {0, 0, 1}},
      {"down: hands off", {Duck(3, 0)}, false, true, {0, 0, 0}},
      {"nothing in view", {}, false, false, {0, 0, 0}},
  };
  game::BotSettings settings;
  settings.Reach = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    BotView v;
    v.HasSelf = true;
    v.Others = c.Others;
    v.SelfStriking = c.Striking;
    v.SelfDown = c.Down;
    const eng::Vec3 stick = game::BotBrain::Decide(v, settings);
    EXPECT_NEAR(stick.x, c.Expect.x, 1e-5f);
    EXPECT_NEAR(stick.y, 0, 1e-5f);
    EXPECT_NEAR(stick.z, c.Expect.z, 1e-5f);
  }
}

}  // namespace
