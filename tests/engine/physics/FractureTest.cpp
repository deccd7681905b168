/*
 * Explodes small test units through MeshFracture and checks the chunks, the reported states and
 * the timing. The fixture installs hooks that supply the pieces and count hide calls, so no
 * renderer is needed. Explode then creates the chunks at once, while flight, fading and the final
 * callback need frames to be stepped. The hooks outlive a single test unless they are cleared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshFracture.h"

using namespace eng;
using namespace physicstest;

namespace {

class FractureTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Stand-in for the render module: one piece per child named "Mesh*",
    // sized by its scale.
    FractureHooks hooks;
    // A name counts only when "Mesh" is its prefix. The scale is halved for the piece, so a child
    // scaled {1, 2, 1} yields {0.5, 1, 0.5}.
    hooks.PieceSource = [](GameObject* target) {
      std::vector<FracturePiece> out;
      for (Transform* t : target->GetTransform()->Children())
        if (t->GetGameObject()->Name().rfind("Mesh", 0) == 0)
          out.push_back({t->Position(), t->LossyScale() * 0.5f, t->Rotation(), Color::White()});
      return out;
    };
    hooks.HideTarget = [this](GameObject*) { ++Hidden; };
    MeshFracture::SetHooks(hooks);
  }
  void TearDown() override {
    // The hide hook captures this fixture, so it must be removed before the fixture dies, or a
    // later explosion would write to a dead object.
    MeshFracture::SetHooks({});
    PhysicsTest::TearDown();
  }
  int Hidden = 0;
};

// Objects already marked for destruction are left out, because they can stay in the world until
// the end of the frame.
std::vector<GameObject*> Chunks() {
  std::vector<GameObject*> out;
  for (auto* go : World::AllObjects())
    if (go->Name() == "FractureChunk" && !go->IsPendingDestroy()) out.push_back(go);
  return out;
}

GameObject* Unit(Vec3 at) {
  auto* unit = GameObject::Create("Barrel");
  unit->GetTransform()->SetPosition(at);
  unit->AddComponent<BoxCollider>()->Size = {1, 2, 1};
  auto* mesh = GameObject::Create("MeshBody", unit->GetTransform());
  mesh->GetTransform()->SetLocalPosition({0, 1, 0});
  mesh->GetTransform()->SetLocalScale({1, 2, 1});
  return unit;
}

TEST_F(FractureTest, ChunksFlyApartFadeAndReportFinishedOnce) {
  Floor();
  auto* unit = Unit({0, 0, 0});
  std::vector<FractureState> states;
  float finishedAt = -1;
  // The callback runs frames later and destroys the unit itself, so the test holds a Ref, which
  // tests false once the object is gone.
  Ref<GameObject> unitRef(unit);
  MeshFracture::Instance()->Explode(unit, [&](float elapsed, FractureState s) {
    states.push_back(s);
    if (s == FractureState::Finished) {
      finishedAt = elapsed;
      World::Destroy(unitRef.Get());  // as the unit's completion handler does
    }
  });
  // Started arrives inside the Explode call, before any frame has run.
  ASSERT_EQ(states, std::vector<FractureState>{FractureState::Started});
  EXPECT_EQ(Hidden, 1);
  auto chunks = Chunks();
  ASSERT_EQ(chunks.size(), 8u);  // one piece, 2 x 2 x 2
  EXPECT_FALSE(unit->GetComponent<BoxCollider>()->Enabled());
  std::vector<float> startDist;
  // Only the distance in the ground plane is kept, so that falling does not count as flying
  // outward.
  for (auto* c : chunks) startDist.push_back(glm::length(Vec3(c->GetTransform()->Position().x, 0, c->GetTransform()->Position().z)));

  dbtest::StepFrames(20);  // half a second of flight
  ASSERT_EQ(Chunks().size(), 8u);
  for (size_t i = 0; i < chunks.size(); ++i) {
    Vec3 p = chunks[i]->GetTransform()->Position();
    EXPECT_GT(glm::length(Vec3(p.x, 0, p.z)), startDist[i] + 0.5f) << i;  // flew outward
  }
  // A frame lasts 0.025 s, so the 200 frames allow 5 s for an effect of 1.8 s, and the tolerance
  // below is two frames.
  EXPECT_TRUE(dbtest::StepUntil([&] { return finishedAt >= 0; }, 200));
  EXPECT_NEAR(finishedAt, 1.8f, 0.05f);  // FlyTime + FadeTime
  dbtest::StepFrames(2);
  EXPECT_TRUE(Chunks().empty());
  EXPECT_FALSE(unitRef);
  int finished = 0, fading = 0;
  for (auto s : states) {
    finished += s == FractureState::Finished;
    fading += s == FractureState::Fading;
  }
  EXPECT_EQ(finished, 1);
  EXPECT_GT(fading, 0);
  EXPECT_EQ(states.back(), FractureState::Finished);
  dbtest::StepFrames(40);
  EXPECT_EQ(finished, 1);
}

TEST_F(FractureTest, NothingToFractureNeverFinishes) {
  auto* bare = GameObject::Create("Bare");
  bare->AddComponent<BoxCollider>();
  int calls = 0;
  MeshFracture::Instance()->Explode(bare, [&](float, FractureState) { ++calls; });
  // 200 frames are 5 s, well past the 1.8 s a real explosion takes, so a late callback would be
  // caught.
  dbtest::StepFrames(200);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(Chunks().empty());
  EXPECT_EQ(MeshFracture::Instance()->ActiveCount(), 0);
  EXPECT_TRUE(bare->GetComponent<BoxCollider>()->Enabled());  // left as it was

  MeshFracture::SetHooks({});  // no piece source installed at all
  auto* unit = Unit({3, 0, 0});
  MeshFracture::Instance()->Explode(unit, [&](float, FractureState) { ++calls; });
  dbtest::StepFrames(100);
  EXPECT_EQ(calls, 0);
}

TEST_F(FractureTest, SettingsComeFromTheSceneInstance) {
  auto* settings = GameObject::Create("FractureSettings")->AddComponent<MeshFracture>();
  settings->ChunksPerAxis = 3;
  settings->FlyTime = 0.1f;
  settings->FadeTime = 0.1f;
  EXPECT_EQ(MeshFracture::Instance(), settings);
  bool done = false;
  MeshFracture::Instance()->Explode(Unit({0, 5, 0}), [&](float, FractureState s) { done |= s == FractureState::Finished; });
  // Three chunks per axis give 3 x 3 x 3 = 27 for the single piece. Flight and fade now take 0.2
  // s, within the 20 frames (0.5 s) allowed below.
  EXPECT_EQ(Chunks().size(), 27u);
  EXPECT_TRUE(dbtest::StepUntil([&] { return done; }, 20));
}

}  // namespace
