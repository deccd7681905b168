// The two-camera rig: the brain follows the enabled virtual camera and blends
// when the fight switches between the idle and the moving framing.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

// Sets up one real camera with a brain and two virtual cameras that follow and look at the same
// player from different offsets. Only the idle one starts enabled.
class CameraRigTest : public dbtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    player = GameObject::Create("Player")->GetTransform();
    auto* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>();
    brain = cam->AddComponent<CameraBrain>();
    // Half a second is 20 frames of 0.025 s, which the frame counts in the tests rely on.
    brain->BlendTime = 0.5f;
    idle = MakeVcam("CMIdle", {0, 6, -5});
    move = MakeVcam("CMMove", {0, 9, -8});
    // Both cameras have the same priority and the one enabled last wins a tie, so leaving this one
    // on would make it live from the start.
    move->SetEnabled(false);
  }
  VirtualCamera* MakeVcam(const char* name, Vec3 offset) {
    auto* v = GameObject::Create(name)->AddComponent<VirtualCamera>();
    v->Follow = player;
    v->LookAt = player;
    v->FollowOffset = offset;
    v->LookAtOffset = Vec3(0);
    return v;
  }
  Vec3 CamPos() { return brain->GetTransform()->Position(); }
  Transform* player = nullptr;
  CameraBrain* brain = nullptr;
  VirtualCamera *idle = nullptr, *move = nullptr;
};

TEST_F(CameraRigTest, SwitchingCamerasBlendsAndThenFollows) {
  dbtest::StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), idle);
  EXPECT_NEAR(glm::distance(CamPos(), Vec3(0, 6, -5)), 0, 1e-4) << "the first framing is taken at once";
  // From {0, 6, -5} the player at the origin lies down and ahead, along {0, -6, 5}.
  Vec3 fwd = brain->GetTransform()->Forward();
  EXPECT_LT(fwd.y, 0) << "looks down at the player";
  EXPECT_GT(fwd.z, 0);

  // The move state: the moving camera on, the idle one off.
  move->SetEnabled(true);
  idle->SetEnabled(false);
  dbtest::StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), move);
  EXPECT_TRUE(brain->IsBlending());
  dbtest::StepFrames(9);  // 10 frames of 0.025 s: halfway
  Vec3 mid = CamPos();
  // The heights run from 6 to 9. The bounds only demand a point clearly between the two, so the
  // easing curve may change without breaking the test.
  EXPECT_GT(mid.y, 6.2f);
  EXPECT_LT(mid.y, 8.8f);
  // This makes 22 frames since the switch, or 0.55 s, just past the blend time.
  dbtest::StepFrames(12);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(glm::distance(CamPos(), Vec3(0, 9, -8)), 0, 1e-4);

  // Once live it follows the player.
  player->SetPosition({3, 0, 2});
  dbtest::StepFrames(1);
  // The player's {3, 0, 2} plus the offset {0, 9, -8}, reached in a single frame because no blend
  // is running.
  EXPECT_NEAR(glm::distance(CamPos(), Vec3(3, 9, -6)), 0, 1e-4);
}

TEST_F(CameraRigTest, BlendRunsInRealTimeWhileTheGameIsPaused) {
  dbtest::StepFrames(1);
  Time::SetTimeScale(0);
  idle->SetEnabled(false);
  move->SetEnabled(true);
  // 25 frames are 0.625 s of real time. On scaled time the blend would stand still at a time scale
  // of 0.
  dbtest::StepFrames(25);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(CamPos().y, 9, 1e-4);
}

TEST_F(CameraRigTest, HigherPriorityWinsAndTheLastEnabledBreaksTies) {
  move->SetEnabled(true);  // same priority, enabled later
  dbtest::StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), move);
  // Raised above the other camera's priority, so the order of enabling no longer decides.
  idle->Priority = 20;
  dbtest::StepFrames(1);
  EXPECT_EQ(brain->LiveCamera(), idle);
}

TEST(TextureTest, PngRoundTripAndSubRectUpdates) {
  std::vector<uint8_t> px(4 * 3 * 4);
  // The 48 bytes run from 0 to 235 without wrapping, so each is different and a swapped channel or
  // row would show. Alpha varies too.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 5);
  std::string path = dbtest::TempDir("png") + "/t.png";
  ASSERT_TRUE(Renderer::WritePng(path, 4, 3, px));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<uint8_t> bytes;
  // An int rather than a byte, so that EOF stays distinct from a 0xFF byte in the file.
  int c;
  while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  auto t = Texture::FromImageBytes(bytes, "t");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Width(), 4);
  EXPECT_EQ(t->Height(), 3);
  EXPECT_EQ(t->Pixels(), px);
  // A sub-rect write is clipped to the texture.
  const uint8_t red[4 * 4] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
  // A 2 x 2 block at column 3, row 2 of a 4 x 3 texture: only its first pixel fits, at byte (2 * 4
  // + 3) * 4 = 44. The check on the pixel to its left shows that nothing else in the row was hit.
  t->SetPixels(3, 2, 2, 2, red);
  EXPECT_EQ(t->Pixels()[(2 * 4 + 3) * 4], 255);
  EXPECT_EQ(t->Pixels()[(2 * 4 + 3) * 4 + 1], 0);
  EXPECT_EQ(t->Pixels()[(2 * 4 + 2) * 4], px[(2 * 4 + 2) * 4]);
  LogCapture log;
  EXPECT_FALSE(Texture::FromImageBytes({1, 2, 3}, "junk"));
  EXPECT_FALSE(Texture::Create(0, 5));
  EXPECT_TRUE(log.ContainsError("cannot read image junk"));
}

}  // namespace
