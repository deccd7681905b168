/*
 * Plays the same physics scene three times, twice from one seed and once from another, and
 * compares the final poses. RunCrowd draws positions, masses and pushes from the shared Random
 * state, so reseeding it first makes the scene repeatable. The world is reset between runs, so no
 * bodies from one run can disturb the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Random.h"

using namespace eng;
using namespace physicstest;

namespace {

class DeterminismTest : public PhysicsTest {};

// A crowd of ducks knocked about on a floor by seeded pushes, with one
// walker moved by position; returns every pose after the run.
std::vector<float> RunCrowd(uint64_t seed) {
  Random::Seed(seed);
  Floor();
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < 30; ++i) {
    Vec3 at(Random::Range(-4.f, 4.f), Random::Range(0.f, 3.f), Random::Range(-4.f, 4.f));
    auto* go = Actor("d" + std::to_string(i), at, Random::Range(0.5f, 2.f));
    go->GetComponent<Rigidbody>()->Constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    bodies.push_back(go->GetComponent<Rigidbody>());
  }
  auto* walker = Actor("walker", {-6, 0, 0})->GetComponent<Rigidbody>();
  for (int step = 0; step < 150; ++step) {
    if (step % 10 == 0) {
      auto* rb = bodies[Random::Range(0, static_cast<int>(bodies.size()))];
      rb->AddForce({Random::Range(-5.f, 5.f), Random::Range(0.f, 4.f), Random::Range(-5.f, 5.f)}, ForceMode::Impulse);
    }
    walker->MovePosition(walker->Position() + Vec3(0.06f, 0, 0));
    Steps(1);
  }
  std::vector<float> out;
  // The walker goes last, so the result holds 31 bodies of 7 floats, 217 values in all. A reported
  // index divided by 7 gives the body: value 210 is the walker's x.
  bodies.push_back(walker);
  for (auto* rb : bodies) {
    Vec3 p = rb->Position();
    Quat q = rb->Rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}

TEST_F(DeterminismTest, SameSeedSamePosesAfterManySteps) {
  auto first = RunCrowd(7);
  dbtest::ResetWorld();
  auto second = RunCrowd(7);
  dbtest::ResetWorld();
  auto other = RunCrowd(8);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "value " << i;  // bit for bit
  EXPECT_NE(first, other);
}

}  // namespace
