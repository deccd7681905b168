#pragma once
// The engine as every test sees it: headless, deterministic (1/40 s frames),
// a fresh temporary data folder, assets from DB_ASSETS_DIR.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace dbtest {

class EngineEnvironment : public testing::Environment {
 public:
  void SetUp() override;
  void TearDown() override;
};

constexpr float C_FrameTime = 1.f / 40.f;

// Runs n frames of the main loop.
void StepFrames(int n);
// Runs frames until pred() is true or maxFrames pass; returns pred().
bool StepUntil(const std::function<bool()>& pred, int maxFrames = 1000);
// Destroys every object, routine and tween and resets time, scale and seed.
void ResetWorld();
// A new empty folder under the test's temporary root.
std::string TempDir(const std::string& name);
std::string AssetsDir();
std::string SourceDir();

// Resets the world before and after each test.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override { ResetWorld(); }
  void TearDown() override { ResetWorld(); }
};

}  // namespace dbtest
