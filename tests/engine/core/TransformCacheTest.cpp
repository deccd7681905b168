// World matrices are kept between reads: after any change above or at a
// transform, what it answers must equal the product made afresh, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

class TransformCacheTest : public dbtest::EngineTest {};

// Walks up from t and puts each parent's matrix on the left, so a leaf gives top * (mid * leaf).
// Float products are not associative: grouping them otherwise can change the last bits and fail
// Same.
Mat4 Fresh(const Transform* t) {
  Mat4 m = t->LocalMatrix();
  for (const Transform* p = t->Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
  return m;
}

// Compares bytes, not values: 0 and -0 are equal to == but differ here.
bool Same(const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; }

struct Change {
  std::string Name;
  std::function<void(Transform* top, Transform* mid, Transform* leaf, Transform* other)> Apply;
};

TEST_F(TransformCacheTest, AChangeAboveOrAtATransformShowsInItsNextRead) {
  const Change changes[] = {
      {"top moved", [](Transform* top, Transform*, Transform*, Transform*) { top->SetLocalPosition({1, 2, 3}); }},
      {"top scaled", [](Transform* top, Transform*, Transform*, Transform*) { top->SetLocalScale({2, 1, 0.5f}); }},
      {"middle turned",
       [](Transform*, Transform* mid, Transform*, Transform*) { mid->SetLocalEulerAngles({0, 30, 10}); }},
      {"middle rotated in world", [](Transform*, Transform* mid, Transform*, Transform*) { mid->Rotate({5, 0, 0}, true); }},
      {"leaf placed in world", [](Transform*, Transform*, Transform* leaf, Transform*) { leaf->SetPosition({4, 5, 6}); }},
      {"middle moved under another parent",
       [](Transform*, Transform* mid, Transform*, Transform* other) { mid->SetParent(other, false); }},
      {"middle made a root", [](Transform*, Transform* mid, Transform*, Transform*) { mid->SetParent(nullptr, false); }},
      {"zero made negative zero",
       [](Transform*, Transform* mid, Transform*, Transform*) { mid->SetLocalPosition({-0.f, 1, 0}); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.Name);
    // Each case builds its own hierarchy, so a parent or pose changed by one case does not reach
    // the next.
    dbtest::ResetWorld();
    Transform* other = GameObject::Create("Other")->GetTransform();
    other->SetLocalPosition({-3, 0, 7});
    other->SetLocalEulerAngles({0, 90, 0});
    Transform* top = GameObject::Create("Top")->GetTransform();
    top->SetLocalPosition({0, 1, 0});
    Transform* mid = GameObject::Create("Mid", top)->GetTransform();
    mid->SetLocalPosition({0, 0, 2});
    mid->SetLocalScale({1, 3, 1});
    Transform* leaf = GameObject::Create("Leaf", mid)->GetTransform();
    leaf->SetLocalPosition({1, 0, 0});
    // Hangs under top but beside mid: it must follow a change to top and stay right after a change
    // to mid.
    Transform* sibling = GameObject::Create("Sibling", top)->GetTransform();
    // Read everything once so that every matrix is cached.
    for (Transform* t : {top, mid, leaf, sibling, other}) {
      t->LocalToWorldMatrix();
      t->WorldToLocalMatrix();
    }
    c.Apply(top, mid, leaf, other);
    // Transforms the change does not touch are checked too, so a matrix wrongly altered shows as
    // well as a stale one.
    for (Transform* t : {top, mid, leaf, sibling, other}) {
      SCOPED_TRACE(t->GetGameObject()->Name());
      EXPECT_TRUE(Same(t->LocalToWorldMatrix(), Fresh(t)));
      // The inverse must go stale together with the matrix it came from; both were read before the
      // change.
      EXPECT_TRUE(Same(t->WorldToLocalMatrix(), glm::inverse(Fresh(t))));
    }
  }
}

TEST_F(TransformCacheTest, ACopyOfATemplateStandsWhereItsOwnPoseSays) {
  Transform* parent = GameObject::Create("Parent")->GetTransform();
  parent->SetLocalPosition({10, 0, 0});
  GameObject* src = GameObject::Create("Src", parent);
  src->GetTransform()->SetLocalPosition({1, 2, 3});
  // Reading the source first gives it a kept matrix before it is copied, which the copy must not
  // go on answering with.
  src->GetTransform()->LocalToWorldMatrix();
  GameObject* copy = World::Instantiate(src, parent);
  // This read comes before the parent moves, so the copy has a matrix of its own that the move
  // must make stale.
  copy->GetTransform()->LocalToWorldMatrix();
  parent->SetLocalPosition({20, 0, 0});
  EXPECT_TRUE(Same(copy->GetTransform()->LocalToWorldMatrix(), Fresh(copy->GetTransform())));
  // The copy keeps the local position (1, 2, 3), so a parent at x = 20 puts it at x = 21.
  EXPECT_EQ(copy->GetTransform()->Position(), Vec3(21, 2, 3));
}

}  // namespace
