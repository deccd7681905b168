#include <gtest/gtest.h>

#include "game/autoplay/AutoPlayer.h"

namespace {

using game::AutoPlayer;
using Policy = AutoPlayer::VideoPolicy;

// Which revive offers of a run it takes a video for: every one up to the
// tries, every other one, or none.
TEST(VideoPolicyTest, RevivesByPolicyUpToTheTries) {
  struct Case {
    Policy P;
    bool Watch[5];  // offers 1..5, each taken or not as the offers before were
  } cases[] = {
      {Policy::Always, {true, true, true, false, false}},
      {Policy::Sometimes, {true, false, true, false, true}},
      {Policy::Never, {false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    int tries = 0;
    for (int offer = 1; offer <= 5; ++offer) {
      const bool watch = AutoPlayer::WatchesRevive(c.P, offer, tries);
      EXPECT_EQ(watch, c.Watch[offer - 1]) << static_cast<int>(c.P) << " offer " << offer;
      tries += watch ? 1 : 0;
    }
  }
  EXPECT_EQ(AutoPlayer::VideosNamed("sometimes"), Policy::Sometimes);
  EXPECT_FALSE(AutoPlayer::VideosNamed("often"));
}

}  // namespace
