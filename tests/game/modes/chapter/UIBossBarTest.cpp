#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/actors/ActorRoot.h"
#include "game/modes/chapter/UIBossBar.h"
#include "support/TestEnv.h"

namespace {

class UIBossBarTest : public dbtest::EngineTest {};

// Hidden until the boss fight is on (a hurt boss, or the last wave down),
// then the fill is the boss's health and the pale trail holds a moment and
// runs down to it; it goes with the boss.
TEST_F(UIBossBarTest, ShowsOnceTheFightIsOnAndTrailsTheDamage) {
  for (bool engaged : {false, true}) {
    SCOPED_TRACE(engaged);
    dbtest::ResetWorld();
    auto* hud = eng::GameObject::Create("HudRoot");
    auto* root = hud->AddComponent<eng::RectTransform>();
    root->SetSizeDelta({1080, 1920});
    auto* boss = eng::GameObject::Create("Boss")->AddComponent<game::ActorRoot>();
    boss->MaxHp = boss->CurHp = 200;
    game::UIBossBar* bar = game::UIBossBar::Create(boss, "鸭头目", root, 290);
    ASSERT_NE(bar, nullptr);
    dbtest::StepFrames(2);
    EXPECT_FALSE(bar->Showing());
    auto* name = bar->GetGameObject()->GetComponentInChildren<eng::Text>(true);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetText(), "鸭头目");
    auto* rt = bar->GetComponent<eng::RectTransform>();
    EXPECT_GT(rt->Size().x, 0.8f * 1080);  // across the screen's top
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, -(290 + game::UIBossBar::C_Gap));

    if (engaged) {
      bar->Engage();
      dbtest::StepFrames(1);
      EXPECT_TRUE(bar->Showing());
      EXPECT_FLOAT_EQ(bar->Fill(), 1.f);
    }
    boss->CurHp = 120;
    dbtest::StepFrames(1);
    EXPECT_TRUE(bar->Showing());
    EXPECT_FLOAT_EQ(bar->Fill(), 0.6f);
    EXPECT_FLOAT_EQ(bar->Trail(), 1.f);
    dbtest::StepFrames(20);  // 0.5 s: past the hold, running down
    EXPECT_LT(bar->Trail(), 1.f);
    EXPECT_GT(bar->Trail(), 0.6f);
    dbtest::StepFrames(80);
    EXPECT_FLOAT_EQ(bar->Trail(), 0.6f);

    eng::World::Destroy(boss->GetGameObject());
    dbtest::StepFrames(2);
    EXPECT_FALSE(bar->Showing());
  }
}

}  // namespace
