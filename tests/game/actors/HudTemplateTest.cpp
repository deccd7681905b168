/*
 * Instantiates the "Hud/Hud" template and checks it from the outside: first that the fields of its
 * HudService are wired, then that damage numbers rise and go back to their pool. The first test
 * reads the fresh instance and shows a single number. The second adds a tagged main camera and
 * steps frames, because the rise and the return to the pool only show over time.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/HpBarAgent.h"
#include "game/ui/HudService.h"
#include "support/TestEnv.h"

namespace {

class HudTemplateTest : public dbtest::EngineTest {};

// The fight scenes' HUD: every element an actor shows and every floating
// number comes from one template, wired the way the code expects.
TEST_F(HudTemplateTest, TheHudTemplateWiresEveryElement) {
  // Opened before Instantiate, so that errors logged while the template loads are caught too.
  eng::LogCapture log;
  eng::GameObject* go = eng::Resources::Instantiate("Hud/Hud");
  ASSERT_NE(go, nullptr);
  for (auto& l : log.Lines()) EXPECT_NE(l.Level, eng::LogLevel::Error) << l.Text;
  auto* hud = go->GetComponent<game::HudService>();
  ASSERT_NE(hud, nullptr);
  EXPECT_EQ(game::HudService::Instance(), hud);
  ASSERT_TRUE(hud->HudRootRTf);
  ASSERT_TRUE(hud->NumberRootRTf);
  for (const auto* bar : {&hud->HpBarTemplate, &hud->NPCHpBarTemplate}) {
    ASSERT_TRUE(*bar);
    // Templates stay inactive, which is why the searches below pass true: it lets them look inside
    // inactive objects.
    EXPECT_FALSE((*bar)->ActiveSelf());
    auto* agent = (*bar)->GetComponentInChildren<game::HpBarAgent>(true);
    ASSERT_NE(agent, nullptr);
    ASSERT_TRUE(agent->MainProgressImage);
    ASSERT_TRUE(agent->FollowProgressImage);
    EXPECT_EQ(agent->MainProgressImage->Type, eng::ImageType::Filled);
    EXPECT_EQ(agent->FollowProgressImage->Type, eng::ImageType::Filled);
  }
  for (const auto* t : {&hud->NameBarTemplate, &hud->DialogTemplate, &hud->NPCDamageDigitTemplate,
                        &hud->NPCDamageCritDigitTemplate, &hud->PlayerDamageDigitTemplate,
                        &hud->PlayerDamageCritDigitTemplate, &hud->SuckBloodDigitTemplate}) {
    ASSERT_TRUE(*t);
    EXPECT_FALSE((*t)->ActiveSelf());
    EXPECT_NE((*t)->GetComponentInChildren<eng::Text>(true), nullptr) << (*t)->Name();
  }
  ASSERT_TRUE(hud->PosCursorTemplate);
  hud->ShowNPCDamageFloatDigit({0, 0, 0}, 12, true, 1);
  EXPECT_EQ(hud->CreatedCount(game::HudService::DigitKind::NpcDamageCrit), 1);
}

// The shipped numbers rise from where they are shown, and one reused from
// its pool rises again from the start.
TEST_F(HudTemplateTest, ANumberRisesEachTimeItIsShown) {
  auto* cam = eng::GameObject::Create("Main");
  cam->SetTag("MainCamera");
  cam->GetTransform()->SetPosition({0, 0, -10});
  cam->AddComponent<eng::Camera>();
  auto* hud = eng::Resources::Instantiate("Hud/Hud")->GetComponent<game::HudService>();
  dbtest::StepFrames(1);
  auto textY = [&] {
    eng::Transform* root = hud->NumberRootRTf->GetTransform();
    // With exactly one child under the root, the number measured in round two has to be the reused
    // object and not a second one beside it.
    EXPECT_EQ(root->ChildCount(), 1);
    return root->Children()[0]->Find("Lift/Text")->LocalPosition().y;
  };
  // Each round lasts 1 + 20 + 20 = 41 frames. A reused number that kept its old height would fail
  // the check for less than 20 in round two.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    hud->ShowPlayerDamageFloatDigit({0, 0, 0}, 5, false, 1);
    dbtest::StepFrames(1);
    EXPECT_LT(textY(), 20.f);
    dbtest::StepFrames(20);
    EXPECT_GT(textY(), 50.f);
    dbtest::StepFrames(20);  // gone back to its pool
    EXPECT_EQ(hud->PoolCount(game::HudService::DigitKind::PlayerDamage), 1);
  }
  // Two numbers shown but one created: the second came out of the pool.
  EXPECT_EQ(hud->CreatedCount(game::HudService::DigitKind::PlayerDamage), 1);
}

}  // namespace
