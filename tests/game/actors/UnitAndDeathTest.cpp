/*
 * Drives actors frame by frame and checks what blows, falls and movement do to them. MakeUnit
 * builds a half-healthy unit, a test hits it or leaves it alone, and StepUntil runs the world
 * until the health or the object itself changes, with game time read around the wait. The fracture
 * hooks are global, so the burst test puts back what it found.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshFracture.h"
#include "game/actors/ActorFixture.h"
#include "game/actors/ActorMovement.h"
#include "game/actors/DieArea.h"
#include "game/actors/UnitAgent.h"

namespace {

using game::ActorRoot;
using game::ActorType;

class UnitAndDeathTest : public actortest::ActorTest {
 protected:
  // Health starts at 500 of 1000, leaving room to heal, and the kind is set before any frame runs.
  // The agent is returned; the actor comes back through rootOut, which must not be null.
  game::UnitAgent* MakeUnit(game::UnitType type, ActorRoot** rootOut) {
    ActorRoot* root = MakeActor(ActorType::None, {0, 0, 0}, nullptr, 1000);
    auto* unit = root->GetGameObject()->AddComponent<game::UnitAgent>();
    unit->UType = type;
    root->CurHp = 500;
    *rootOut = root;
    return unit;
  }
  static double Now() { return eng::Time::TimeSinceStart(); }
};

TEST_F(UnitAndDeathTest, HomeUnitHealsAfterAQuietSpell) {
  ActorRoot* root = nullptr;
  MakeUnit(game::UnitType::Home, &root);
  EXPECT_EQ(root->AType, ActorType::Unit);
  const double t0 = Now();
  ASSERT_TRUE(root->TakeHit({root->Position(), {1, 0, 0}, 999, 999, 1, false, "behit2", ActorType::Master}));
  EXPECT_EQ(root->GetGameObject()->GetComponent<eng::Rigidbody>()->Velocity(), eng::Vec3(0)) << "never pushed";
  ASSERT_TRUE(dbtest::StepUntil([&] { return root->CurHp != 499; }, 1000));
  // 12 s is the 10 s quiet spell plus one 2 s heal interval. The slack is a frame and a half, as
  // the change is seen only at frame ends.
  EXPECT_NEAR(Now() - t0, 12.0, dbtest::C_FrameTime * 1.5);
  EXPECT_EQ(root->CurHp, 509);  // 1 % of 1000
  const double first = Now();
  ASSERT_TRUE(dbtest::StepUntil([&] { return root->CurHp != 509; }, 200));
  EXPECT_NEAR(Now() - first, 2.0, dbtest::C_FrameTime * 1.5);

  // Half-way to the next heal a hit restarts the quiet spell only: the
  // interval goes on from where it stopped.
  dbtest::StepFrames(40);
  // The second heal left 519, so the hit makes it 518 and the wait ends above that.
  const int hp = root->CurHp;
  root->TakeHit({root->Position(), {1, 0, 0}, 0, 0, 1, false, "behit2", ActorType::Master});
  const double hit = Now();
  ASSERT_TRUE(dbtest::StepUntil([&] { return root->CurHp > hp - 1; }, 1000));
  // 40 frames of 0.025 s used up 1 s of the 2 s interval, so 10 s of quiet and the remaining 1 s
  // make 11.
  EXPECT_NEAR(Now() - hit, 11.0, dbtest::C_FrameTime * 2.5);
}

TEST_F(UnitAndDeathTest, ObstacleNeverHeals) {
  ActorRoot* root = nullptr;
  MakeUnit(game::UnitType::Obstacle, &root);
  dbtest::StepFrames(40 * 15);
  EXPECT_EQ(root->CurHp, 500);
}

TEST_F(UnitAndDeathTest, DestroyedUnitBurstsThenGoes) {
  eng::FractureHooks saved = eng::MeshFracture::Hooks();
  eng::FractureHooks hooks;
  hooks.PieceSource = [](eng::GameObject* t) {
    return std::vector<eng::FracturePiece>{{t->GetTransform()->Position(), eng::Vec3(0.3f)}};
  };
  eng::MeshFracture::SetHooks(hooks);
  ActorRoot* root = nullptr;
  MakeUnit(game::UnitType::Home, &root);
  int died = 0;
  root->DieHandler = [&](ActorRoot*) { ++died; };
  // The ref turns empty once the object is destroyed; the raw root pointer must not be used after
  // that.
  eng::Ref<eng::GameObject> go(root->GetGameObject());
  root->TakeHit({root->Position(), {1, 0, 0}, 0, 0, 600, false, "behit2", ActorType::Master});
  EXPECT_TRUE(root->IsDying);
  ASSERT_TRUE(dbtest::StepUntil([&] { return !go; }, 200));
  EXPECT_EQ(died, 1);
  eng::MeshFracture::SetHooks(saved);
}

TEST_F(UnitAndDeathTest, FallOutAreaKillsWithoutADigit) {
  auto* area = eng::GameObject::Create("DieArea");
  area->SetLayer(eng::Layers::NameToLayer("Trigger"));
  // Two high and centred at -3, the box spans -4 to -2 in y, so the duck at 0.5 is clear of it and
  // at -1.8 is just above its top.
  area->GetTransform()->SetPosition({10, -3, 0});
  auto* box = area->AddComponent<eng::BoxCollider>();
  box->IsTrigger = true;
  box->Size = {6, 2, 6};
  area->AddComponent<game::DieArea>();
  actortest::RecordingAgent* agent = nullptr;
  ActorRoot* duck = MakeActor(ActorType::NPC, {10, 0.5f, 0}, &agent, 80);
  dbtest::StepFrames(2);
  EXPECT_FALSE(duck->IsDying) << "standing beside the area";
  duck->GetTransform()->SetPosition({10, -1.8f, 0});  // knocked off the edge
  ASSERT_TRUE(dbtest::StepUntil([&] { return duck->IsDying; }, 20));
  EXPECT_EQ(duck->CurHp, 0);
  EXPECT_EQ(agent->Dyings, 1);
  EXPECT_EQ(AllDigits(), 0);
  dbtest::StepFrames(10);
  EXPECT_EQ(agent->Dyings, 1) << "dies once";
}

TEST_F(UnitAndDeathTest, MoveStepCoversSpeedTimesFixedStepPerFrame) {
  ActorRoot* p = MakeActor(ActorType::Master, {0, 0, 0});
  p->MoveSpeed = 50000;
  p->TurnSpeed = 10;
  for (int i = 0; i < 10; ++i) {
    game::ActorMovement::MoveStep(p, {1, 0, 0});
    dbtest::StepFrames(1);
  }
  EXPECT_NEAR(p->Position().x, 1.0f, 0.02f);  // 0.1 per frame, whatever the frame rate
  // Turned 90 degrees at 10 per frame: facing +X after 9 frames.
  EXPECT_NEAR(p->Forward().x, 1.0f, 1e-3f);
}

}  // namespace
