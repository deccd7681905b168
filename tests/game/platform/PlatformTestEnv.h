/*
 * Fixture base for tests that touch ads, preferences or analytics. SetUp clears the shared state,
 * then installs the test network settings and copies analytics events into Events as they are
 * sent. TearDown undoes this before the engine is taken down.
 */
#pragma once
// A fresh ad network, store and analytics recording for each test: the
// network answers within a few frames and a video lasts one second.
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/BuildSwitches.h"
#include "game/platform/GABridge.h"
#include "game/platform/TopOnSdk.h"
#include "support/TestEnv.h"

namespace platformtest {

struct SentEvent {
  std::string Name;
  game::GAAttrs Attrs;
};

class PlatformTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    eng::EventSystem::Reset();
    eng::AdNetwork::Reset();
    eng::Prefs::DeleteAll();
    game::BuildSwitches::SetDyRecordScreenVersionForTest(false);
    UseNetwork(eng::AdNetworkMode::Watch);
    _sub = game::GABridge::SentEvent().Subscribe(
        [this](const std::string& n, const game::GAAttrs& a) { Events.push_back({n, a}); });
  }
  void TearDown() override {
    // Dropped first because the callback writes to Events through this fixture; nothing sent later
    // in teardown is recorded.
    _sub.Reset();
    game::TopOnSdk::S_NetworkSettingsOverride.reset();
    eng::AdNetwork::Reset();
    dbtest::EngineTest::TearDown();
  }
  // A test may call this again to switch the mode. The override is static, so it holds until
  // TearDown clears it.
  static void UseNetwork(eng::AdNetworkMode mode) {
    eng::AdNetworkSettings s;
    s.Mode = mode;
    s.InitDelay = 0.05f;
    s.LoadDelay = 0.1f;
    s.VideoSeconds = 1.0f;
    s.EndCardSeconds = 0.25f;
    game::TopOnSdk::S_NetworkSettingsOverride = s;
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (auto& e : Events) out.push_back(e.Name);
    return out;
  }
  std::vector<SentEvent> Events;
  eng::LogCapture Log;

 private:
  eng::Subscription _sub;
};

}  // namespace platformtest
