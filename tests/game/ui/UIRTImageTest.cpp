/*
 * Loads a model from a temporary asset folder into a preview and checks that its physics is
 * switched off. The template carries colliders on two levels and a rigidbody, so both the search
 * through children and the body itself are covered.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTestHelpers.h"
#include "game/ui/UIRTImage.h"
#include "support/TestEnv.h"

namespace {

using namespace eng;

class UIRTImageTest : public dbtest::EngineTest {
 protected:
  uitest::ScreenScope _screen{1080, 1920};
};

// A model template with a body and colliders on itself and a child, as an
// actor's model has: on a stage it must neither fall nor touch anything.
TEST_F(UIRTImageTest, AModelOnAStageHasNoLiveCollidersAndDoesNotFall) {
  std::string dir = dbtest::TempDir("assets");
  // The resource root is global. It is put back as soon as the model address is set, because the
  // load happens inside that call.
  std::string old = Resources::Root();
  Resources::SetRoot(dir);
  std::filesystem::create_directories(dir + "/Test");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the model is loaded.
  std::ofstream(dir + "/Test/Body.json") << R"({
    "name": "Body", "layer": "Player",
    "components": [{"type": "CapsuleCollider", "Radius": 0.4, "Height": 1.6},
                   {"type": "Rigidbody"}],
    "children": [{"name": "Hat", "components": [{"type": "SphereCollider", "Radius": 0.2}]}]})";
  auto* rt = uitest::MakeRect(uitest::MakeCanvas(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {256, 256});
  rt->GetGameObject()->AddComponent<RawImage>();
  auto* img = rt->GetGameObject()->AddComponent<game::UIRTImage>();
  img->SetModelAddr("Test/Body");
  Resources::SetRoot(old);

  GameObject* model = img->ModelGo();
  ASSERT_TRUE(model);
  auto colliders = model->GetComponentsInChildren<Collider>(true);
  // One capsule on the body and one sphere on its child.
  ASSERT_EQ(colliders.size(), 2u);
  for (auto* c : colliders) EXPECT_FALSE(c->Enabled()) << c->Name();
  ASSERT_TRUE(model->GetComponent<Rigidbody>());
  EXPECT_TRUE(model->GetComponent<Rigidbody>()->IsKinematic);
  // The template asks for the "Player" layer; the stage replaces it with its own.
  EXPECT_EQ(model->Layer(), game::UIRTImage::C_StageLayer);
  Vec3 before = model->GetTransform()->Position();
  // 20 frames are 0.5 s. Free fall would cover 0.5 * 9.81 * 0.25, about 1.2 units.
  dbtest::StepFrames(20);
  EXPECT_NEAR(model->GetTransform()->Position().y, before.y, 1e-2f);  // a fall would be about 1.2
}

}  // namespace
