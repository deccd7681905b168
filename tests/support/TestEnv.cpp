/*
 * Sets up one headless, seeded engine for the test process and gives tests helpers to step it,
 * reset it and find their directories. SetUp creates the temporary root that TempDir builds on, so
 * it must run first; TearDown shuts the engine down before removing that root.
 */
#include "support/TestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace dbtest {
namespace fs = std::filesystem;
namespace {
std::string g_root;
}

void EngineEnvironment::SetUp() {
  // The final 0 keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string tmpl = (fs::temp_directory_path() / "duckbrawl-test-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated copy.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  g_root = mkdtemp(buf.data()) ? std::string(buf.data()) : tmpl;
  eng::EngineOptions o;
  o.Headless = true;
  o.FixedFrameTime = C_FrameTime;
  o.HasSeed = true;
  o.Seed = 12345;
  o.DataDir = g_root + "/data";
  eng::Engine::Init(o);
  eng::Resources::SetRoot(AssetsDir());
}

void EngineEnvironment::TearDown() {
  eng::Engine::Shutdown();
  std::error_code ec;
  if (!g_root.empty() && !std::getenv("DB_KEEP_TEST_DIRS")) fs::remove_all(g_root, ec);
}

void StepFrames(int n) {
  for (int i = 0; i < n; ++i) eng::Engine::Step();
}

// The condition is tested before each step and once more at the end, so it may run twice without a
// step between and should have no side effects.
bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames && !pred(); ++i) eng::Engine::Step();
  return pred();
}

void ResetWorld() {
  eng::World::Clear();
  eng::RoutineScheduler::Clear();
  eng::Tweens::Clear();
  eng::Time::SetTimeScale(1);
  // The same seed as in SetUp, so random draws restart from the same point.
  eng::Random::Seed(12345);
}

std::string TempDir(const std::string& name) {
  static int n = 0;
  // The counter keeps repeated names apart, as in ads-1 and ads-2.
  fs::path p = fs::path(g_root) / (name + "-" + std::to_string(++n));
  fs::create_directories(p);
  return p.string();
}

std::string AssetsDir() {
  const char* a = std::getenv("DB_ASSETS_DIR");
  return a ? a : "assets";
}

std::string SourceDir() {
  const char* s = std::getenv("DB_SOURCE_DIR");
  return s ? s : ".";
}

}  // namespace dbtest
