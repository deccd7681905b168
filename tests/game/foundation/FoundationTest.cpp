/*
 * Tests the small foundation helpers together: delayed calls, object and list pools, the mapping
 * from channel text to ChannelType, and the channel queries over the settings resource. Time moves
 * when a test steps frames, so delays are checked by counting frames. The settings test swaps the
 * resource root for a temporary folder and puts the old root back at its end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SceneManager.h"
#include "game/foundation/ChannelType.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/foundation/GUtil.h"
#include "game/foundation/ObjectPool.h"
#include "support/TestEnv.h"

using namespace game;

namespace {

class FoundationTest : public dbtest::EngineTest {};

// Frames are 1/40 s; a 0.1 s delay fires on the 4th frame of running time.
TEST_F(FoundationTest, DelayCallTimingWithTimeScale) {
  struct Case {
    float Scale;
    bool Unscaled;
    int FramesToFire;  // -1: must not fire within 40 frames
  };
  // At scale 2 a frame adds 0.05 s of scaled time, so 0.1 s is reached in 2 frames. At scale 0
  // scaled time stands still, and the call fires just when it counts unscaled time.
  const std::vector<Case> cases = {
      {1, false, 4}, {1, true, 4}, {0, true, 4}, {0, false, -1}, {2, false, 2},
  };
  for (const auto& c : cases) {
    dbtest::ResetWorld();
    eng::Time::SetTimeScale(c.Scale);
    int fired = 0;
    int frame = 0, firedAt = -1;
    // The loop sets frame before it steps, so firedAt holds the number of the frame in which the
    // callback ran.
    DelayCallUtil::DelayCall(0.1f, [&] { ++fired; firedAt = frame; }, c.Unscaled);
    for (frame = 1; frame <= 40; ++frame) dbtest::StepFrames(1);
    EXPECT_EQ(fired, c.FramesToFire < 0 ? 0 : 1) << "scale " << c.Scale << " unscaled " << c.Unscaled;
    if (c.FramesToFire > 0) {
      EXPECT_EQ(firedAt, c.FramesToFire) << "scale " << c.Scale;
    }
  }
  // Scaled time starting again releases the waiting call.
  eng::Time::SetTimeScale(1);
  dbtest::StepFrames(4);
}

TEST_F(FoundationTest, DelayCallOutlivesTheSceneThatScheduledIt) {
  eng::SceneManager::LoadScene(1);
  dbtest::StepFrames(1);
  bool fired = false;
  // 0.2 s is 8 frames of 1/40 s; the 12 stepped after the scene change leave a margin.
  GUtil::DelayCall(0.2f, [&] { fired = true; }, false);
  eng::SceneManager::LoadScene(2);
  dbtest::StepFrames(12);
  EXPECT_TRUE(fired);
}

struct Item {
  int Value = 0;
};

TEST_F(FoundationTest, ObjectPoolCountsAndReuse) {
  ObjectPool<Item> pool;
  Item* a = pool.Get();
  EXPECT_EQ(pool.countAll(), 1);
  EXPECT_EQ(pool.countActive(), 1);
  pool.Release(a);
  EXPECT_EQ(pool.countInactive(), 1);
  EXPECT_EQ(pool.Get(), a);
  Item* b = nullptr;
  {
    // This form fills b and returns a handle that owns the loan: b goes back to the pool when the
    // handle leaves the block.
    auto handle = pool.Get(b);
    EXPECT_NE(b, a);
    EXPECT_EQ(pool.countAll(), 2);
  }
  EXPECT_EQ(pool.countInactive(), 1);  // the handle released b
  EXPECT_EQ(pool.Get(), b);

  auto* list = ListPool<int>::Get();
  list->push_back(3);
  ListPool<int>::Release(list);
  auto* again = ListPool<int>::Get();
  EXPECT_EQ(again, list);
  // The list went back with a 3 in it, so finding it empty shows that the pool clears lists
  // between users.
  EXPECT_TRUE(again->empty());
}

TEST_F(FoundationTest, ChannelTextMapsExactly) {
  // Matching is by exact case, as "Taptap" against "taptap" shows, and unknown or empty text gives
  // None.
  const std::vector<std::pair<std::string, ChannelType>> cases = {
      {"IOS", ChannelType::iOS},         {"Taptap", ChannelType::TapTap},   {"taptap", ChannelType::None},
      {"KuaiBao", ChannelType::HaoYouKuaibao}, {"MoMoYu", ChannelType::MoMoYu}, {"KuKuPao", ChannelType::KuKuPao},
      {"4399", ChannelType::C4399},      {"233", ChannelType::C233},        {"Youhaoduo", ChannelType::YouHaoDuo},
      {"DYMiniGame", ChannelType::DYMiniGame}, {"", ChannelType::None},   {"Other", ChannelType::None},
  };
  for (auto& [text, type] : cases) EXPECT_EQ(ChannelFromText(text), type) << text;
}

TEST_F(FoundationTest, ChannelQueriesReadTheSettingsResource) {
  std::string dir = dbtest::TempDir("cfg");
  auto write = [&](const std::string& channel) {
    std::FILE* f = std::fopen((dir + "/BuildConfig.json").c_str(), "w");
    std::fprintf(f, "{\"_Channel\": \"%s\"}", channel.c_str());
    std::fclose(f);
  };
  std::string oldRoot = eng::Resources::Root();
  eng::Resources::SetRoot(dir);
  EXPECT_EQ(GUtil::GetBuildConfig(), nullptr);  // no settings: every query answers None
  EXPECT_EQ(GUtil::GetChannelType(), ChannelType::None);
  write("DYMiniGame");
  EXPECT_TRUE(GUtil::IsDyChannel());
  write("Taptap");
  EXPECT_FALSE(GUtil::IsDyChannel());  // released after each query, so read anew
  EXPECT_EQ(GUtil::GetBuildConfig()->_Channel, "Taptap");
  eng::Resources::SetRoot(oldRoot);
  // Drops the record read from the temporary folder, so that later queries read from the restored
  // root.
  GUtil::ReleaseBuildConfig();
}

}  // namespace
