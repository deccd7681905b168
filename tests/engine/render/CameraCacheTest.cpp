// The camera keeps its matrices between reads: a change of its pose, its
// lens or the screen shows in the next read, the same as made afresh.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "support/TestEnv.h"

using namespace eng;

namespace {

// Checks the camera's view-projection against one rebuilt from its current pose, lens and aspect
// after a single input changes. Each case starts from a reset world and the same screen size,
// reads the camera, applies its change and reads again. The screen size is set on Window, not on
// an object of the world, so TearDown puts it back.
class CameraCacheTest : public dbtest::EngineTest {
 protected:
  void TearDown() override {
    Window::SetScreenSize(540, 960);
    EngineTest::TearDown();
  }
};

Mat4 FreshViewProjection(const Camera& c) {
  const Transform* t = c.GetTransform();
  Mat4 view = glm::inverse(glm::translate(Mat4(1), t->Position()) * glm::mat4_cast(t->Rotation()));
  // Keeps the depth range from collapsing to zero: near 0 and far 0 give n = 0.0001 and f =
  // 0.0011.
  float n = std::max(c.NearClipPlane, 1e-4f), f = std::max(c.FarClipPlane, n + 1e-3f);
  Mat4 proj = c.Orthographic ? glm::orthoLH_NO(-c.OrthographicSize * c.Aspect(), c.OrthographicSize * c.Aspect(),
                                               -c.OrthographicSize, c.OrthographicSize, n, f)
                             : glm::perspectiveLH_NO(glm::radians(c.FieldOfView), c.Aspect(), n, f);
  return proj * view;
}

TEST_F(CameraCacheTest, EachInputOfTheMatricesShowsInTheNextRead) {
  // The rig case leaves the camera's local pose alone, and the resize touches neither object: the
  // aspect goes from 540/960 = 0.5625 to 1.
  const std::pair<std::string, std::function<void(Camera&, Transform& rig)>> changes[] = {
      {"moved", [](Camera& c, Transform&) { c.GetTransform()->SetLocalPosition({0, 9, -8}); }},
      {"turned", [](Camera& c, Transform&) { c.GetTransform()->SetLocalEulerAngles({50, 10, 0}); }},
      {"rig above it moved", [](Camera&, Transform& rig) { rig.SetLocalPosition({3, 0, 0}); }},
      {"lens widened", [](Camera& c, Transform&) { c.FieldOfView = 75; }},
      {"clip planes", [](Camera& c, Transform&) { c.NearClipPlane = 1; c.FarClipPlane = 50; }},
      {"orthographic", [](Camera& c, Transform&) { c.Orthographic = true; c.OrthographicSize = 7; }},
      {"screen resized", [](Camera&, Transform&) { Window::SetScreenSize(1080, 1080); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    dbtest::ResetWorld();
    Window::SetScreenSize(540, 960);
    Transform* rig = GameObject::Create("Rig")->GetTransform();
    auto* cam = GameObject::Create("Cam", rig)->AddComponent<Camera>();
    cam->GetTransform()->SetLocalPosition({0, 6, -5});
    cam->GetTransform()->SetLocalEulerAngles({40, 0, 0});
    const Vec3 probe(1, 0, 2);
    const Mat4 before = cam->ViewProjectionMatrix();
    // Both results are dropped; the calls matter because they come before the change, so anything
    // kept from them could go stale.
    cam->WorldToScreenPoint(probe);
    cam->ScreenPointToRay({100, 200});
    change(*cam, *rig);
    EXPECT_EQ(cam->ViewProjectionMatrix(), FreshViewProjection(*cam));
    // Without this, a change that had no effect would pass the comparison above.
    EXPECT_NE(cam->ViewProjectionMatrix(), before);
    // The ray through a point's screen place passes through the point.
    const Vec3 s = cam->WorldToScreenPoint(probe);
    const Ray r = cam->ScreenPointToRay({s.x, s.y});
    const Vec3 toProbe = probe - r.Origin;
    // For unit vectors the cross product's length is the sine of the angle between them, so 1e-3
    // allows about 0.06 degrees.
    EXPECT_LT(glm::length(glm::cross(glm::normalize(toProbe), r.Direction)), 1e-3f);
  }
}

}  // namespace
