#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/VariableJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ActorSkill.h"
#include "game/actors/ModeController.h"
#include "game/actors/SkillCfg.h"
#include "game/behaviour/MasterAgent.h"
#include "game/bot/FightBot.h"
#include "game/config/CfgMgr.h"
#include "game/ui/InputService.h"
#include "support/TestEnv.h"

namespace {

// Feeds the player the input service's direction each frame, as the fight
// controllers do.
class StickMode : public game::ModeController {
 public:
  eng::Ref<game::ActorRoot> Player;
  void Awake() override { Publish(game::ModeKind::Chapter); }
  void Update() override {
    auto* agent = Player ? dynamic_cast<game::MasterAgent*>(Player->MasterAgent.Get()) : nullptr;
    auto* in = game::InputService::Instance();
    if (!agent || !in) return;
    eng::Vec3 d = in->CurInput();
    agent->RecvJoystickInput(eng::math::IsZero(d) ? eng::Vec3(0) : glm::normalize(d));
  }
  game::ActorRoot* Master() const override { return Player.Get(); }
  bool IsLevelRunning() const override { return true; }
};

// Wires an input service to a joystick for each test. Keyboard and gamepad steering start switched
// off so they cannot disturb the finger; the keyboard test turns its source on again.
class FightBotTest : public dbtest::EngineTest {
 protected:
  game::InputService* In = nullptr;

  void SetUp() override {
    dbtest::EngineTest::SetUp();
    eng::Input::Reset();
    game::CfgMgr::GetInstance()->LoadAllCfgSync(nullptr);
    auto* go = eng::GameObject::Create("Input");
    auto* stick = go->AddComponent<eng::VariableJoystick>();
    stick->Type = eng::JoystickType::Floating;
    stick->UseKeyboard = false;
    stick->UseGamepad = false;
    In = go->AddComponent<game::InputService>();
    In->Joystick = eng::Ref<eng::VariableJoystick>(stick);
  }
  void TearDown() override {
    eng::Input::Reset();
    dbtest::EngineTest::TearDown();
  }

  // Builds a character whose origin is at its feet: a capsule 0.9 high centred at 0.45 spans 0 to
  // 0.9 above pos. Freezing rotation about X and Z keeps it upright while it can still turn about
  // Y. The caller adds agent, skills and type.
  game::ActorRoot* Body(const std::string& name, eng::Vec3 pos) {
    auto* go = eng::GameObject::Create(name);
    go->SetLayer(eng::Layers::NameToLayer("Player"));
    go->GetTransform()->SetPosition(pos);
    auto* rb = go->AddComponent<eng::Rigidbody>();
    rb->Mass = 100;
    rb->Constraints = eng::RigidbodyConstraints::FreezeRotationX | eng::RigidbodyConstraints::FreezeRotationZ;
    auto* cap = go->AddComponent<eng::CapsuleCollider>();
    cap->Radius = 0.3f;
    cap->Height = 0.9f;
    cap->Center = {0, 0.45f, 0};
    return go->AddComponent<game::ActorRoot>();
  }
};

TEST_F(FightBotTest, FingerSteersTheInputServiceLikeATouch) {
  game::VirtualFinger finger;
  struct Step {
    eng::Vec2 Dir;
    eng::Vec3 Expect;
  };
  // The finger goes down on the first frame and drags from the next; the
  // service reads each change one frame after it was sent.
  const Step steps[] = {{{1, 0}, {0, 0, 0}}, {{1, 0}, {1, 0, 0}}, {{0, 1}, {0, 0, 1}},
                        {{-0.6f, -0.8f}, {-0.6f, 0, -0.8f}}, {{0, 0}, {0, 0, 0}}};
  // Each direction gets exactly one frame before the service is read, so timing is tested too. The
  // stick's y becomes the world's z: {-0.6, -0.8} comes back as x -0.6 and z -0.8.
  for (const auto& s : steps) {
    finger.Steer(s.Dir);
    dbtest::StepFrames(1);
    const eng::Vec3 got = In->CurInput();
    EXPECT_NEAR(got.x, s.Expect.x, 1e-3f);
    EXPECT_NEAR(got.z, s.Expect.z, 1e-3f);
  }
}

// The whole road: the bot sees a duck, walks there by finger, lets go in
// reach, and the character's own release-to-attack lands the blow.
TEST_F(FightBotTest, WalksToADuckLetsGoAndTheCharacterStrikes) {
  // The bot sees what the fight camera shows.
  auto* cam = eng::GameObject::Create("Main");
  cam->SetTag("MainCamera");
  cam->GetTransform()->SetPosition({2, 10, -10});
  cam->GetTransform()->SetEulerAngles({45, 0, 0});
  cam->AddComponent<eng::Camera>();
  auto* ground = eng::GameObject::Create("Ground");
  ground->SetLayer(eng::Layers::NameToLayer("Ground"));
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>()->Size = {40, 1, 40};
  auto* mode = eng::GameObject::Create("Mode")->AddComponent<StickMode>();
  game::ActorRoot* player = Body("Player", {0, 0, 0});
  auto* agent = player->GetGameObject()->AddComponent<game::MasterAgent>();
  player->GetGameObject()->AddComponent<game::ActorSkill>()->AttackSkillInfo =
      game::SkillCfg::Ensure()->GetSkillInfoByWType(100);
  player->CurWeaponId = 101;
  player->MoveSpeed = 50000;
  player->TurnSpeed = 30;
  player->CurAttackDis = 1.2f;
  mode->Player = eng::Ref<game::ActorRoot>(player);
  game::ActorRoot* duck = Body("Duck", {4, 0, 0});
  duck->AType = game::ActorType::NPC;
  auto* bot = eng::GameObject::Create("Bot")->AddComponent<game::FightBot>();
  bot->Player = eng::Ref<game::ActorRoot>(player);
  bot->Settings.Reach = player->CurAttackDis;
  dbtest::StepFrames(1);
  agent->SwitchState(game::MasterStateType::Idle);

  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() == game::MasterStateType::Move; }, 10));
  ASSERT_TRUE(dbtest::StepUntil([&] { return agent->CurStateType() == game::MasterStateType::Attack; }, 200));
  EXPECT_GT(player->Position().x, 4 - 1.2f);  // walked up to it
  ASSERT_TRUE(dbtest::StepUntil([&] { return duck->CurHp < 1000; }, 40));
  EXPECT_TRUE(eng::math::IsZero(bot->LastStick()));
}

// A person's skill: the stick moves a reaction time after the bot first
// sees the duck and points off the straight line by its aim error; the
// plain bot moves on the frame it sees, straight. The same seed wobbles the
// same way.
TEST_F(FightBotTest, SkillDelaysAndBendsTheStick) {
  struct Case {
    const char* Skill;
    bool Straight;
  } cases[] = {{"bot", true}, {"good", false}, {"casual", false}, {"novice", false}};
  auto play = [&](const char* skill, uint32_t seed) {
    dbtest::ResetWorld();
    auto* cam = eng::GameObject::Create("Main");
    cam->SetTag("MainCamera");
    cam->GetTransform()->SetPosition({0, 10, -10});
    cam->GetTransform()->SetEulerAngles({45, 0, 0});
    cam->AddComponent<eng::Camera>();
    game::ActorRoot* player = Body("Player", {0, 0, 0});
    game::ActorRoot* duck = Body("Duck", {4, 0, 0});
    duck->AType = game::ActorType::NPC;
    duck->GetGameObject()->GetComponent<eng::Rigidbody>()->IsKinematic = true;
    player->GetGameObject()->GetComponent<eng::Rigidbody>()->IsKinematic = true;
    auto* bot = eng::GameObject::Create("Bot")->AddComponent<game::FightBot>();
    bot->Player = eng::Ref<game::ActorRoot>(player);
    bot->Skill = *game::BotSkill::Named(skill);
    bot->Seed = seed;
    std::vector<eng::Vec3> sticks;
    for (int i = 0; i < 40; ++i) {
      dbtest::StepFrames(1);
      sticks.push_back(bot->LastStick());
    }
    return sticks;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Skill);
    const std::vector<eng::Vec3> sticks = play(c.Skill, 7);
    int first = 0;
    while (first < static_cast<int>(sticks.size()) && eng::math::IsZero(sticks[static_cast<size_t>(first)])) ++first;
    // Seen on frame 1, moved on the frame a reaction time later.
    const float delay = game::BotSkill::Named(c.Skill)->ReactionDelay;
    EXPECT_NEAR(first + 1, 1 + delay / dbtest::C_FrameTime, 1.01f);
    // The first moves, before the held stick counts as blocked (the player
    // here is held still) and steps aside.
    bool straight = true;
    for (size_t i = static_cast<size_t>(first); i < sticks.size() && i < static_cast<size_t>(first) + 8; ++i)
      if (std::abs(sticks[i].z) > 1e-3f) straight = false;
    EXPECT_EQ(straight, c.Straight);
    EXPECT_EQ(play(c.Skill, 7), sticks);
  }
  EXPECT_FALSE(game::BotSkill::Named("expert"));
}

// A crate between the character and the duck: the held stick gets nowhere,
// so the bot steps around it and still lands the blow.
TEST_F(FightBotTest, StepsAroundWhatBlocksTheWay) {
  auto* cam = eng::GameObject::Create("Main");
  cam->SetTag("MainCamera");
  cam->GetTransform()->SetPosition({0, 10, -8});
  cam->GetTransform()->SetEulerAngles({50, 0, 0});
  cam->AddComponent<eng::Camera>();
  auto* ground = eng::GameObject::Create("Ground");
  ground->SetLayer(eng::Layers::NameToLayer("Ground"));
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>()->Size = {40, 1, 40};
  auto* crate = eng::GameObject::Create("Crate");
  crate->SetLayer(eng::Layers::NameToLayer("Ground"));
  crate->GetTransform()->SetPosition({0, 0.5f, 1.5f});
  // The crate spans x -0.8 to 0.8 and z 1.2 to 1.8, right across the straight line at x = 0. A
  // capsule of radius 0.3 clears it only with its centre more than 1.1 to either side.
  crate->AddComponent<eng::BoxCollider>()->Size = {1.6f, 1, 0.6f};
  auto* mode = eng::GameObject::Create("Mode")->AddComponent<StickMode>();
  game::ActorRoot* player = Body("Player", {0, 0, 0});
  auto* agent = player->GetGameObject()->AddComponent<game::MasterAgent>();
  player->GetGameObject()->AddComponent<game::ActorSkill>()->AttackSkillInfo =
      game::SkillCfg::Ensure()->GetSkillInfoByWType(100);
  player->CurWeaponId = 101;
  player->MoveSpeed = 50000;
  player->TurnSpeed = 30;
  player->CurAttackDis = 1.2f;
  mode->Player = eng::Ref<game::ActorRoot>(player);
  // From z = 3.2 an attack distance of 1.2 extends back to z = 2.0, behind the crate's far face at
  // 1.8. Pushing against the near side therefore cannot land the blow.
  game::ActorRoot* duck = Body("Duck", {0, 0, 3.2f});
  duck->AType = game::ActorType::NPC;
  auto* bot = eng::GameObject::Create("Bot")->AddComponent<game::FightBot>();
  bot->Player = eng::Ref<game::ActorRoot>(player);
  bot->Settings.Reach = player->CurAttackDis;
  dbtest::StepFrames(1);
  agent->SwitchState(game::MasterStateType::Idle);

  ASSERT_TRUE(dbtest::StepUntil([&] { return duck->CurHp < 1000; }, 600));
  EXPECT_GT(player->Position().z, 1.5f);  // past the crate
}

// A person at the keyboard: D walks the character to the duck through the
// joystick's keyboard steering; letting go of D strikes it.
TEST_F(FightBotTest, KeyboardWalksAndLettingGoStrikes) {
  In->Joystick->UseKeyboard = true;
  auto* ground = eng::GameObject::Create("Ground");
  ground->SetLayer(eng::Layers::NameToLayer("Ground"));
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<eng::BoxCollider>()->Size = {40, 1, 40};
  auto* mode = eng::GameObject::Create("Mode")->AddComponent<StickMode>();
  game::ActorRoot* player = Body("Player", {0, 0, 0});
  auto* agent = player->GetGameObject()->AddComponent<game::MasterAgent>();
  player->GetGameObject()->AddComponent<game::ActorSkill>()->AttackSkillInfo =
      game::SkillCfg::Ensure()->GetSkillInfoByWType(100);
  player->CurWeaponId = 101;
  player->MoveSpeed = 50000;
  player->TurnSpeed = 30;
  player->CurAttackDis = 1.2f;
  mode->Player = eng::Ref<game::ActorRoot>(player);
  game::ActorRoot* duck = Body("Duck", {2.5f, 0, 0});
  duck->AType = game::ActorType::NPC;
  dbtest::StepFrames(1);
  agent->SwitchState(game::MasterStateType::Idle);
  auto key = [](bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_D;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  };
  key(true);
  ASSERT_TRUE(dbtest::StepUntil([&] { return player->Position().x > 1.5f; }, 80));
  EXPECT_EQ(agent->CurStateType(), game::MasterStateType::Move);
  key(false);
  dbtest::StepFrames(1);  // the release arrives with the next frame's events
  EXPECT_EQ(agent->CurStateType(), game::MasterStateType::Attack);
  ASSERT_TRUE(dbtest::StepUntil([&] { return duck->CurHp < 1000; }, 20));
}

}  // namespace
