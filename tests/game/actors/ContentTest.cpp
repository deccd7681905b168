/*
 * Checks the shipped bullet templates and the skill table against what the combat code needs from
 * them. Templates are instantiated and their components compared with the kind of flight; skills
 * are looked up by weapon family and must carry either a hit box or a bullet that can be loaded.
 * Both tests also fail on any error logged along the way.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/actors/Bullet.h"
#include "game/actors/SkillCfg.h"
#include "support/TestEnv.h"

namespace {

class ActorContentTest : public dbtest::EngineTest {};

// Flying bullets need a trigger on a kinematic body; the lobbed one a solid
// collider on a body that falls.
TEST_F(ActorContentTest, BulletTemplatesAreBuiltForTheirFlight) {
  // One flag decides four expectations, so a new bullet id needs just its flight here.
  struct Case {
    int id;
    bool lobbed;
  } cases[] = {{401, false}, {402, false}, {501, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Capturing begins before the template is built, so errors logged during the build are seen.
    eng::LogCapture log;
    eng::GameObject* go = eng::Resources::Instantiate("Bullets/" + std::to_string(c.id));
    ASSERT_NE(go, nullptr);
    for (auto& l : log.Lines()) EXPECT_NE(l.Level, eng::LogLevel::Error) << l.Text;
    auto* b = go->GetComponent<game::Bullet>();
    auto* rb = go->GetComponent<eng::Rigidbody>();
    auto* col = go->GetComponent<eng::Collider>();
    // Stops the test before the checks below would follow a null pointer.
    ASSERT_TRUE(b && rb && col);
    EXPECT_EQ(b->BindBulletId, c.id);
    EXPECT_EQ(b->IsOverWithTrigger, c.lobbed);
    EXPECT_EQ(rb->IsKinematic, !c.lobbed);
    EXPECT_EQ(col->IsTrigger, !c.lobbed);
    EXPECT_EQ(go->Layer(), eng::Layers::NameToLayer("Bullet"));
  }
}

TEST_F(ActorContentTest, SkillTableHasEveryFamilyWithItsBoxOrBullet) {
  eng::LogCapture log;
  game::SkillCfg* cfg = game::SkillCfg::Ensure();
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(game::SkillCfg::Cfg(), cfg);
  for (int fam = 100; fam <= 700; fam += 100) {
    SCOPED_TRACE(fam);
    auto info = cfg->GetSkillInfoByWType(fam);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->SkillId, fam);
    EXPECT_GT(info->HitTickIdx, 0);
    EXPECT_LT(info->HitTickIdx, info->SkillLength) << "a hit after the end never lands";
    // Families 400 and 500 strike through a bullet and the other five through a box; having both
    // or neither fails.
    const bool thrown = fam == 400 || fam == 500;
    EXPECT_EQ(info->HitBoxInfo.Has(), !thrown);
    EXPECT_EQ(info->BulletInfo.Has(), thrown);
    if (thrown) {
      EXPECT_TRUE(eng::Resources::LoadTemplate("Bullets/" + std::to_string(info->BulletInfo.BulletId)));
    }
  }
  // The family just past the last one must give an empty result, not a neighbour's skill.
  EXPECT_FALSE(cfg->GetSkillInfoByWType(800));
  for (auto& l : log.Lines()) EXPECT_NE(l.Level, eng::LogLevel::Error) << l.Text;
}

}  // namespace
