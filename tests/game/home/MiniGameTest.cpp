/*
 * Plays the two mini games from loading to the return home, with taps at screen points and stepped
 * time. Load brings up a scene by name and hands back its game object, which the tests ask for
 * positions, score and end of round. Both tests finish through a home button and expect scene
 * index 1.
 */
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/resources/SceneManager.h"
#include "game/home/MiniBrickGame.h"
#include "game/home/MiniPondGame.h"
#include "HomeTestEnv.h"

namespace {

using namespace game;

class MiniGameTest : public hometest::HomeTest {
 protected:
  // The build list is set so that Home has index 1, which the return checks compare against. The
  // result is null if the scene holds no T, so callers assert on it.
  template <class T>
  T* Load(const char* scene) {
    eng::SceneManager::SetBuildScenes({"Scenes/Boot", "Scenes/Home", "Scenes/Play"});
    eng::SceneManager::LoadScene(scene);
    dbtest::StepFrames(2);
    return eng::World::FindObjectOfType<T>();
  }
  static void TapScreen(eng::Vec2 at) { eng::EventSystem::InjectTap(0, at, at); }
};

TEST_F(MiniGameTest, TappedDucksLeapOutOfThePondUntilTheHalfMinuteIsOver) {
  auto* pond = Load<MiniPondGame>("MiniPond");
  ASSERT_TRUE(pond);
  ASSERT_EQ(pond->Ducks.size(), 6u);
  eng::Vec2 at;
  // DuckScreenPos fills in the point only for a duck that can be tapped, and returns false while
  // that duck is in the air.
  ASSERT_TRUE(pond->DuckScreenPos(0, at));
  TapScreen(at);
  EXPECT_EQ(pond->Score(), 1);
  EXPECT_FALSE(pond->DuckScreenPos(0, at));  // in the air
  TapScreen({5, 5});                          // far from every duck: nothing
  EXPECT_EQ(pond->Score(), 1);
  StepSeconds(1.0f);
  EXPECT_TRUE(pond->DuckScreenPos(0, at));    // a new one swims in
  // With the second stepped above this makes 30.5 s, just past the round's end.
  StepSeconds(29.5f);
  EXPECT_TRUE(pond->IsOver());
  EXPECT_TRUE(On(pond->ResultPanelGo));
  EXPECT_EQ(TextOf(pond->ResultText), "捞到 1 只鸭子！");
  // The position of a swimming duck is fetched again so that the tap would score if the round were
  // still on.
  ASSERT_TRUE(pond->DuckScreenPos(1, at));
  TapScreen(at);  // under the result panel: no more points
  EXPECT_EQ(pond->Score(), 1);
  Tap(pond->AgainBtn.Get());
  EXPECT_FALSE(pond->IsOver());
  EXPECT_EQ(pond->Score(), 0);
  // No frame has been stepped since the restart, so the full round time must still be there.
  EXPECT_FLOAT_EQ(pond->TimeLeft(), MiniPondGame::C_RoundSeconds);
  Tap(pond->HomeBtn.Get());
  dbtest::StepFrames(1);
  EXPECT_EQ(eng::SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(MiniGameTest, BricksScoreByWhereTheTargetIsWhenTheyLandAndTenEndTheRound) {
  // The distance counts, not the side: up to 0.3 gives 3 points here, 0.5 and 0.9 give 1, and 1.2
  // misses.
  const std::pair<float, int> points[] = {{0, 3}, {-0.3f, 3}, {0.5f, 1}, {-0.9f, 1}, {1.2f, 0}};
  for (auto [x, p] : points) EXPECT_EQ(MiniBrickGame::PointsAt(x), p) << x;

  auto* game = Load<MiniBrickGame>("MiniBrick");
  ASSERT_TRUE(game);
  int expected = 0;
  for (int i = 0; i < MiniBrickGame::C_Bricks; ++i) {
    TapScreen({540, 900});
    EXPECT_TRUE(game->IsFlying());
    TapScreen({540, 900});  // one brick in the air at a time
    // The second tap must not use up a brick: after the first throw of ten, 9 are left, not 8.
    EXPECT_EQ(game->BricksLeft(), MiniBrickGame::C_Bricks - 1 - i);
    ASSERT_TRUE(dbtest::StepUntil([&] { return !game->IsFlying(); }, 100));
    // Read straight after the landing, before another frame moves the target, so the expected
    // points use the place the game scored.
    expected += MiniBrickGame::PointsAt(game->TargetX());
    EXPECT_EQ(game->Score(), expected);
    // Lets the target move on, so the throws don't all meet it at the same spot.
    StepSeconds(0.37f);
  }
  EXPECT_TRUE(game->IsOver());
  EXPECT_EQ(TextOf(game->ResultText), "10块砖头得了 " + std::to_string(expected) + " 分！");
  Tap(game->ResultHomeBtn.Get());
  dbtest::StepFrames(1);
  EXPECT_EQ(eng::SceneManager::ActiveSceneIndex(), 1);
}

}  // namespace
