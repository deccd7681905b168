#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/foundation/BootScene.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;
using game::BootScene;

class BootSceneTest : public dbtest::EngineTest {
 protected:
  void TearDown() override {
    // The hooks are static and the test's lambdas capture its locals by reference, so they must be
    // gone before another BootScene runs.
    BootScene::SetPermissionRequest(nullptr);
    BootScene::SetConsentGate(nullptr);
    BootScene::SetRealNameGate(nullptr);
    Application::SetMultiTouchEnabled(true);
    dbtest::EngineTest::TearDown();
  }
};

// Creation asks for permissions once, single-touch already set; the loading
// waits for consent, then for the real-name check, each in its turn.
TEST_F(BootSceneTest, PermissionsAtCreationThenConsentThenRealNameThenLoading) {
  std::vector<std::string> log;
  Application::SetMultiTouchEnabled(true);
  BootScene::SetPermissionRequest([&] { log.push_back(Application::MultiTouchEnabled() ? "ask:multi" : "ask:single"); });
  std::function<void()> consentNext, realNameNext;
  BootScene::SetConsentGate([&](std::function<void()> next) {
    log.push_back("consent");
    consentNext = std::move(next);
  });
  BootScene::SetRealNameGate([&](std::function<void()> next) {
    log.push_back("realname");
    realNameNext = std::move(next);
  });
  auto* boot = GameObject::Create("Boot")->AddComponent<BootScene>();
  EXPECT_EQ(log, (std::vector<std::string>{"ask:single"}));
  EXPECT_EQ(Application::TargetFrameRate(), 40);

  // The wait shows as progress: half the delay, half the wait's share.
  dbtest::StepFrames(1);
  EXPECT_LT(boot->Progress(), 0.05f);
  dbtest::StepFrames(100);
  EXPECT_NEAR(boot->Progress(), BootScene::C_WaitShare * 0.5f, 0.02f);
  dbtest::StepFrames(5 * 40 + 2 - 101);  // the 5 s delay of real time
  EXPECT_EQ(log, (std::vector<std::string>{"ask:single", "consent"}));
  EXPECT_FLOAT_EQ(boot->Progress(), BootScene::C_WaitShare);  // held while the gates wait
  ASSERT_TRUE(consentNext);
  dbtest::StepFrames(3);
  EXPECT_FALSE(realNameNext);  // nothing moves until the player agrees
  consentNext();
  EXPECT_EQ(log.back(), "realname");
  ASSERT_TRUE(realNameNext);
  dbtest::StepFrames(3);
  EXPECT_FALSE(boot->LoadingDone());
  realNameNext();
  EXPECT_TRUE(dbtest::StepUntil([&] { return boot->LoadingDone(); }, 200));
  EXPECT_FLOAT_EQ(boot->Progress(), 1.f);
  EXPECT_EQ(std::count(log.begin(), log.end(), "ask:single"), 1);
}

}  // namespace
