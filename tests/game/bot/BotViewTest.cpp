#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/actors/ActorHud.h"
#include "game/actors/ActorRoot.h"
#include "game/behaviour/BossTelegraph.h"
#include "game/bot/BotView.h"
#include "game/ui/HudService.h"
#include "support/TestEnv.h"

namespace {

using eng::Vec3;
using game::ActorType;

// A fight camera behind and above the player, the real HUD with its
// off-screen cursors, and actors placed on and off the picture.
class BotViewTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    auto* cam = eng::GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 10, -10});
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    Cam = cam->AddComponent<eng::Camera>();
    eng::Resources::Instantiate("Hud/Hud");
    dbtest::StepFrames(1);
  }
  game::ActorRoot* Actor(ActorType type, Vec3 at) {
    auto* go = eng::GameObject::Create("Actor");
    go->GetTransform()->SetPosition(at);
    auto* root = go->AddComponent<game::ActorRoot>();
    root->AType = type;
    auto* hud = go->AddComponent<game::ActorHud>();
    if (type == ActorType::NPC) hud->ShowPosCursor();
    return root;
  }
  eng::Camera* Cam = nullptr;
};

TEST_F(BotViewTest, SeesWhatThePictureShowsAndFollowsCursorsToTheRest) {
  game::ActorRoot* self = Actor(ActorType::Master, {0, 0, 0});
  Actor(ActorType::NPC, {1, 0, 2});    // in the picture
  Actor(ActorType::Boss, {-1, 0, 3});  // in the picture, no cursor of its own
  Actor(ActorType::NPC, {40, 0, 1});   // far past the right edge
  Actor(ActorType::Boss, {-40, 0, 1}); // out of the picture: nothing shows it
  dbtest::StepFrames(2);

  const game::BotView v = game::BotView::Look(self, Cam);
  ASSERT_TRUE(v.HasSelf);
  ASSERT_EQ(v.Others.size(), 2u);
  for (const game::BotSeen& s : v.Others) EXPECT_LT(std::abs(s.Position.x), 2);
  ASSERT_EQ(v.Cursors.size(), 1u);
  // The ground under the cursor lies toward the duck behind the right edge.
  const Vec3 c = v.Cursors[0];
  EXPECT_GT(c.x, 2);
  EXPECT_NEAR(c.y, 0, 1e-4f);
  EXPECT_GT(glm::dot(glm::normalize(eng::Vec3(c.x, 0, c.z)), glm::normalize(eng::Vec3(40, 0, 1))), 0.8f);

  // With no picture there is nothing to see but itself.
  const game::BotView blind = game::BotView::Look(self, nullptr);
  EXPECT_TRUE(blind.HasSelf);
  EXPECT_TRUE(blind.Others.empty());
  EXPECT_TRUE(blind.Cursors.empty());
}

TEST_F(BotViewTest, SeesFightersAsTheyComeAndGoInTheOrderTheyCame) {
  game::ActorRoot* self = Actor(ActorType::Master, {0, 0, 0});
  game::ActorRoot* first = Actor(ActorType::NPC, {1, 0, 2});
  game::ActorRoot* hidden = Actor(ActorType::NPC, {-1, 0, 2});
  game::ActorRoot* gone = Actor(ActorType::NPC, {0.5f, 0, 3});
  dbtest::StepFrames(1);
  hidden->GetGameObject()->SetActive(false);
  eng::World::DestroyImmediate(gone->GetGameObject());
  eng::World::Destroy(first->GetGameObject());  // marked: no longer in the fight
  game::ActorRoot* late = Actor(ActorType::NPC, {-0.5f, 0, 1});
  game::ActorRoot* later = Actor(ActorType::Boss, {0, 0, 4});

  game::BotView v = game::BotView::Look(self, Cam);
  ASSERT_EQ(v.Others.size(), 2u);
  EXPECT_EQ(v.Others[0].Position, late->Position());
  EXPECT_EQ(v.Others[1].Position, later->Position());

  dbtest::StepFrames(1);  // the marked one is freed
  hidden->GetGameObject()->SetActive(true);
  v = game::BotView::Look(self, Cam);
  ASSERT_EQ(v.Others.size(), 3u);
  EXPECT_EQ(v.Others[0].Position, hidden->Position());
}

// The boss's warnings are read from how they are drawn: a red disc and a
// red box on the ground, each with its growing fill; the boss's violet ring
// is no warning, and without a boss up nothing is looked for.
TEST_F(BotViewTest, ReadsTheBossWarningPatchesFromTheirLook) {
  game::ActorRoot* self = Actor(ActorType::Master, {0, 0, 0});
  game::ActorRoot* boss = Actor(ActorType::Boss, {3, 0, 4});
  game::BossTelegraph::MarkBoss(boss);
  game::BossTelegraph disc, box;
  disc.Show({1, 0, 2}, eng::Vec2(3), true);
  box.Show({-2, 0, 0}, {2, 1}, false);
  disc.Progress(0.5f);
  box.Progress(0);  // its fill has not grown yet
  dbtest::StepFrames(1);

  game::BotView v = game::BotView::Look(self, Cam);
  EXPECT_EQ(v.Patches.size(), 3u);  // two patches and the disc's fill
  auto inAny = [&](Vec3 p) {
    for (const game::BotPatch& patch : v.Patches)
      if (patch.Contains(p)) return true;
    return false;
  };
  const struct {
    Vec3 At;
    bool Inside;
  } points[] = {{{1, 0, 3.3f}, true},  {{1, 0, 3.7f}, false}, {{-2.9f, 0, 0}, true},
                {{-2, 0, 0.6f}, false}, {{3, 0, 4}, false},    {{3.5f, 0, 4}, false}};
  for (const auto& p : points) EXPECT_EQ(inAny(p.At), p.Inside) << p.At.x << ", " << p.At.z;
  // The way out is the shortest: the box's near long side, the disc's rim.
  for (const game::BotPatch& patch : v.Patches) {
    if (!patch.Contains({-2, 0, 0.3f})) continue;
    const Vec3 out = patch.WayOut({-2, 0, 0.3f});
    EXPECT_NEAR(out.x, 0, 1e-4f);
    EXPECT_NEAR(out.z, 0.2f, 1e-4f);
  }
  ASSERT_TRUE(v.Patches[0].Round);  // the disc, drawn first
  const Vec3 rim = v.Patches[0].WayOut({1, 0, 2.5f});
  EXPECT_NEAR(rim.x, 0, 1e-3f);
  EXPECT_NEAR(rim.z, 1.0f, 1e-3f);

  eng::World::Destroy(boss->GetGameObject());
  dbtest::StepFrames(1);
  EXPECT_TRUE(game::BotView::Look(self, Cam).Patches.empty());
  disc.Hide();
  box.Hide();
}

}  // namespace
