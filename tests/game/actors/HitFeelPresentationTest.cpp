/*
 * Checks how a blow is shown: HitReaction whitens a model and freezes its animation for a number
 * of frames, and CameraShake moves the main camera by a trauma value that fades. Both change state
 * that belongs to others, such as colours, animation speed and the camera's place, so most checks
 * ask whether the original comes back, also when a second blow or another writer steps in between.
 * Time moves through StepFrames alone, which makes the frame counts exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "game/actors/CameraShake.h"
#include "game/actors/HitReaction.h"
#include "support/TestEnv.h"

namespace {

using eng::Color;
using eng::Vec3;

class HitReactionTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    Actor = eng::GameObject::Create("Actor");
    // Renderers and animator sit below the actor while the reaction sits on its root, so it has to
    // search the children, down to the nested hat.
    auto* skin = eng::GameObject::Create("Skin", Actor->GetTransform());
    Body = skin->AddComponent<eng::MeshRenderer>();
    Body->Color = Color(1, 0.8f, 0.1f, 1);
    Hat = eng::GameObject::Create("Hat", skin->GetTransform())->AddComponent<eng::MeshRenderer>();
    Hat->Color = Color(0.2f, 0.3f, 0.9f, 0.5f);
    Hat->Emission = 0.2f;
    Anim = skin->AddComponent<eng::Animator>();
    // A speed other than 1 tells a true restore from a plain reset to the default.
    Anim->Speed = 1.5f;
    // Stands outside the actor's tree, to show that a hold doesn't spread.
    Other = eng::GameObject::Create("Other")->AddComponent<eng::Animator>();
    Reaction = Actor->AddComponent<game::HitReaction>();
    dbtest::StepFrames(1);
  }
  eng::GameObject* Actor = nullptr;
  eng::MeshRenderer* Body = nullptr;
  eng::MeshRenderer* Hat = nullptr;
  eng::Animator* Anim = nullptr;
  eng::Animator* Other = nullptr;
  game::HitReaction* Reaction = nullptr;
};

// Alpha is left out on purpose, because a flash must not change it.
bool IsWhite(const eng::MeshRenderer* m) { return m->Color.r == 1 && m->Color.g == 1 && m->Color.b == 1 && m->Emission == 1; }

TEST_F(HitReactionTest, AFlashWhitensTheModelForItsFramesAndASecondBlowKeepsTheOwnColours) {
  Reaction->Flash(2);
  EXPECT_TRUE(IsWhite(Body));
  EXPECT_TRUE(IsWhite(Hat));
  EXPECT_FLOAT_EQ(Hat->Color.a, 0.5f);  // see-through parts stay see-through
  dbtest::StepFrames(1);                 // the second white frame
  EXPECT_TRUE(IsWhite(Body));
  // The current colours are white at this moment. Saving them again as the model's own would leave
  // it white for good.
  Reaction->Flash(2);  // another blow while white
  dbtest::StepFrames(1);
  EXPECT_TRUE(IsWhite(Body));
  // The frame of the call counts as the first, so Flash(2) survives one step and ends with the
  // second.
  dbtest::StepFrames(1);
  EXPECT_FALSE(Reaction->IsFlashing());
  EXPECT_EQ(Body->Color, Color(1, 0.8f, 0.1f, 1));
  EXPECT_EQ(Hat->Color, Color(0.2f, 0.3f, 0.9f, 0.5f));
  EXPECT_FLOAT_EQ(Hat->Emission, 0.2f);
  EXPECT_FLOAT_EQ(Body->Emission, 0.f);
}

TEST_F(HitReactionTest, AHoldPausesOnlyThisActorsAnimationAndNeverTime) {
  Reaction->Hold(3);
  // Hold(3) shows speed 0 right after the call and after one and two steps; the third step gives
  // the speed back.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(Anim->Speed, 0.f) << i;
    EXPECT_FLOAT_EQ(Other->Speed, 1.f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.f);
    dbtest::StepFrames(1);
  }
  EXPECT_FLOAT_EQ(Anim->Speed, 1.5f);
  // A hold extended by a second blow still gives back the actor's own speed,
  // and a speed someone set meanwhile wins.
  Reaction->Hold(2);
  dbtest::StepFrames(1);
  // One frame of the first hold is left, and the longer one replaces it: still frozen after three
  // steps, free after the fourth. The saved speed must stay 1.5 and not become the 0 of the
  // running hold.
  Reaction->Hold(4);
  dbtest::StepFrames(3);
  EXPECT_FLOAT_EQ(Anim->Speed, 0.f);
  dbtest::StepFrames(1);
  EXPECT_FLOAT_EQ(Anim->Speed, 1.5f);
  Reaction->Hold(3);
  // The speed is no longer the 0 set by the hold, so when the hold runs out it must not write 1.5
  // over it.
  Anim->Speed = 2.f;
  dbtest::StepFrames(4);
  EXPECT_FLOAT_EQ(Anim->Speed, 2.f);
}

class CameraShakeTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    dbtest::EngineTest::SetUp();
    // The flag is kept in Prefs beyond a test; removing it lets the shake run with its default.
    eng::Prefs::DeleteKey(game::CameraShake::C_ShakeFlagKey);
    auto* go = eng::GameObject::Create("Main");
    // The tag makes this the main camera, which the static CameraShake calls work on.
    go->SetTag("MainCamera");
    go->GetTransform()->SetPosition(Start);
    go->GetTransform()->SetEulerAngles({40, 0, 0});
    Cam = go->AddComponent<eng::Camera>();
    dbtest::StepFrames(1);
  }
  void TearDown() override {
    eng::Prefs::DeleteKey(game::CameraShake::C_ShakeFlagKey);
    dbtest::EngineTest::TearDown();
  }
  Vec3 Start{0, 8, -7};
  eng::Camera* Cam = nullptr;
};

TEST_F(CameraShakeTest, NoOffsetEverWhenTheStoredFlagIsOff) {
  eng::Prefs::SetInt(game::CameraShake::C_ShakeFlagKey, 0);
  eng::Quat rot = Cam->GetTransform()->Rotation();
  for (int i = 0; i < 20; ++i) {
    game::CameraShake::AddTraumaToMain(1);
    dbtest::StepFrames(1);
    EXPECT_EQ(Cam->GetTransform()->Position(), Start);
    EXPECT_EQ(Cam->GetTransform()->Rotation(), rot);
  }
  // With the flag off the component may be absent; if it is there, it must not have gathered any
  // trauma either.
  auto* shake = Cam->GetGameObject()->GetComponent<game::CameraShake>();
  if (shake) {
    EXPECT_EQ(shake->Trauma(), 0.f);
    EXPECT_EQ(shake->Offset(), Vec3(0));
  }
}

TEST_F(CameraShakeTest, TraumaDecaysLinearlyTheOffsetFollowsItsSquareAndTheCameraComesBack) {
  game::CameraShake::AddTraumaToMain(0.5f);
  game::CameraShake::AddTraumaToMain(0.5f);
  game::CameraShake::AddTraumaToMain(0.5f);  // capped at 1
  game::CameraShake* shake = game::CameraShake::OnMainCamera();
  ASSERT_NE(shake, nullptr);
  EXPECT_FLOAT_EQ(shake->Trauma(), 1.f);
  float moved = 0;
  for (int i = 1; i <= 10; ++i) {
    dbtest::StepFrames(1);
    // Trauma falls by the same amount per frame. The offset's limit follows the square, so at half
    // the trauma a quarter of the movement is left.
    float trauma = 1.f - shake->DecayPerSecond * dbtest::C_FrameTime * static_cast<float>(i);
    EXPECT_NEAR(shake->Trauma(), trauma, 1e-4f);
    float off = glm::length(shake->Offset());
    EXPECT_LE(off, shake->MaxOffset * trauma * trauma * 1.5f);
    EXPECT_NEAR(glm::length(Cam->GetTransform()->Position() - Start - shake->Offset()), 0.f, 1e-4f);
    moved = std::max(moved, off);
  }
  // The limits above would also pass for a camera that never moved, so a visible shake is required
  // here.
  EXPECT_GT(moved, 0.05f);
  dbtest::StepFrames(20);
  EXPECT_EQ(shake->Trauma(), 0.f);
  EXPECT_NEAR(glm::length(Cam->GetTransform()->Position() - Start), 0.f, 1e-4f);
}

// A rig that places the camera every frame, as a follow camera does.
class Follower : public eng::Component {
 public:
  // Keeps its own position and doesn't read the transform, so the shake's offset can't creep into
  // the path.
  Vec3 Pos{0};
  void LateUpdate() override {
    Pos.x += 0.1f;
    GetTransform()->SetPosition(Pos);
  }
};

TEST_F(CameraShakeTest, ShakesOnTopOfACameraThatIsPlacedEveryFrame) {
  auto* rig = Cam->GetGameObject()->AddComponent<Follower>();
  rig->Pos = Start;
  const eng::Quat rot = Cam->GetTransform()->Rotation();
  dbtest::StepFrames(1);
  game::CameraShake::AddTraumaToMain(1);
  game::CameraShake* shake = game::CameraShake::OnMainCamera();
  for (int i = 0; i < 30; ++i) {
    dbtest::StepFrames(1);
    // The rig overwrites the position each frame. A shake that still subtracted its last offset
    // afterwards would push the camera away from rig plus offset.
    EXPECT_NEAR(glm::length(Cam->GetTransform()->Position() - rig->Pos - shake->Offset()), 0.f, 1e-4f) << i;
  }
  EXPECT_EQ(shake->Offset(), Vec3(0));
  // The rig only moves the camera: the shake's roll goes with the shake.
  EXPECT_NEAR(std::abs(glm::dot(Cam->GetTransform()->Rotation(), rot)), 1.f, 1e-6f);
}

TEST(CameraShakeNoiseTest, NoiseIsBoundedAndSmooth) {
  float prev = game::CameraShake::Noise(0, 1);
  for (int i = 1; i <= 4000; ++i) {
    float t = static_cast<float>(i) * 0.005f;
    float n = game::CameraShake::Noise(t, 1);
    EXPECT_LE(std::abs(n), 1.f);
    // 1.875 x 2 x 0.005 = 0.01875, just under the limit; a jump between neighbouring noise values
    // would exceed it.
    EXPECT_LT(std::abs(n - prev), 0.02f) << t;  // at most 1.875 x slope 2 x step
    prev = n;
  }
  // The second argument picks a separate track, so two of them don't move in step.
  EXPECT_NE(game::CameraShake::Noise(3.5f, 1), game::CameraShake::Noise(3.5f, 2));
}

}  // namespace
