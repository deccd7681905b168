/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * View and Projection rebuild their matrix when its inputs differ from the last build, and each
 * rebuild raises the shared _revision. The combined matrix and its inverse remember the revision
 * they were made at, so they follow without comparing inputs. Points go out through View and
 * Projection; rays come back through the inverse.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Window.h"

namespace eng {
namespace {
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> l;
  return l;
}
}  // namespace

void Camera::Reflect(TypeInfo& t) {
  t.Field("Orthographic", &Camera::Orthographic)
      .Field("FieldOfView", &Camera::FieldOfView)
      .Field("OrthographicSize", &Camera::OrthographicSize)
      .Field("NearClipPlane", &Camera::NearClipPlane)
      .Field("FarClipPlane", &Camera::FarClipPlane)
      .Enum("ClearFlags", &Camera::ClearFlags, {{"SolidColor", 0}, {"Depth", 1}, {"Nothing", 2}})
      .Field("BackgroundColor", &Camera::BackgroundColor)
      .Field("CullingMask", &Camera::CullingMask)
      .Field("Depth", &Camera::Depth)
      .Field("RectPosition", &Camera::RectPosition)
      .Field("RectSize", &Camera::RectSize);
}

const std::vector<Camera*>& Camera::All() { return Cameras(); }
void Camera::OnEnable() { renderdetail::ListAdd(Cameras(), this, _listIndex); }
void Camera::OnDisable() {
  renderdetail::ListRemove(Cameras(), this, _listIndex, [](Camera* c) -> int& { return c->_listIndex; });
}
void Camera::OnDestroy() { OnDisable(); }

// A tagged camera wins wherever it is in the list; otherwise the first usable one is taken, or
// null if there is none. Cameras drawing into a texture are passed over even when tagged.
Camera* Camera::Main() {
  Camera* first = nullptr;
  for (Camera* c : Cameras()) {
    if (c->IsPendingDestroy() || c->TargetTexture) continue;
    if (c->GetGameObject()->Tag() == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::PixelWidth() const {
  float w = TargetTexture ? static_cast<float>(TargetTexture->Width()) : static_cast<float>(Window::ScreenWidth());
  // Rounds to the nearest pixel; the floor of 1 keeps Aspect from dividing by zero when the window
  // has no size.
  return std::max(1, static_cast<int>(w * RectSize.x + 0.5f));
}
int Camera::PixelHeight() const {
  float h = TargetTexture ? static_cast<float>(TargetTexture->Height()) : static_cast<float>(Window::ScreenHeight());
  return std::max(1, static_cast<int>(h * RectSize.y + 0.5f));
}
float Camera::Aspect() const { return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight()); }

const Mat4& Camera::View() const {
  Transform* t = GetTransform();
  const ViewInputs in{t->Position(), t->Rotation()};
  if (!_hasView || !math::SameBits(in, _viewIn)) {
    // The object's scale is left out, so it cannot distort the view.
    Mat4 world = glm::translate(Mat4(1), in.Position) * glm::mat4_cast(in.Rotation);
    _view = glm::inverse(world);
    _viewIn = in;
    _hasView = true;
    ++_revision;
  }
  return _view;
}

const Mat4& Camera::Projection() const {
  const float aspect = Aspect();
  // The aspect is among the inputs, so resizing the window or target rebuilds the matrix when it
  // changes the shape.
  const ProjectionInputs in{Orthographic ? 1.f : 0.f, OrthographicSize, FieldOfView, NearClipPlane, FarClipPlane,
                            aspect};
  if (!_hasProj || !math::SameBits(in, _projIn)) {
    // Keeps near above zero and far beyond it, as both projections divide by their difference: 0
    // and 0 become 0.0001 and 0.0011.
    float n = std::max(NearClipPlane, 1e-4f), f = std::max(FarClipPlane, n + 1e-3f);
    if (Orthographic) {
      // OrthographicSize is half the height: 5 at aspect 2 shows 20 by 10 units.
      float h = OrthographicSize, w = h * aspect;
      _proj = glm::orthoLH_NO(-w, w, -h, h, n, f);
    } else {
      _proj = glm::perspectiveLH_NO(glm::radians(std::clamp(FieldOfView, 1.f, 179.f)), aspect, n, f);
    }
    _projIn = in;
    _hasProj = true;
    ++_revision;
  }
  return _proj;
}

Mat4 Camera::ViewMatrix() const { return View(); }
Mat4 Camera::ProjectionMatrix() const { return Projection(); }

Mat4 Camera::ViewProjectionMatrix() const {
  // Both calls must come before the test, since they are what advances _revision.
  const Mat4& view = View();
  const Mat4& proj = Projection();
  if (_viewProjAt != _revision) {
    _viewProj = proj * view;
    _viewProjAt = _revision;
  }
  return _viewProj;
}

const Mat4& Camera::InverseViewProjection() const {
  const Mat4 vp = ViewProjectionMatrix();
  if (_invAt != _revision) {
    _invViewProj = glm::inverse(vp);
    _invAt = _revision;
  }
  return _invViewProj;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec4 view = View() * Vec4(world, 1);
  Vec4 clip = Projection() * view;
  // Perspective w reaches 0 for a point level with the camera. The z returned below is the
  // distance along the view axis, not a clip depth.
  float w = std::abs(clip.w) > 1e-8f ? clip.w : 1e-8f;
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 v = WorldToViewportPoint(world);
  return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
  // Point at distance vp.z along the camera's forward axis.
  Ray r = ViewportPointToRay(Vec2(vp.x, vp.y));
  Vec3 fwd = GetTransform()->Forward();
  float cosA = glm::dot(r.Direction, fwd);
  // A slanted ray has to run farther to gain the same depth: at 60 degrees off axis, a depth of 10
  // takes 20 units.
  return r.Origin + r.Direction * (Orthographic ? vp.z : vp.z / std::max(cosA, 1e-6f));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
  return ViewportToWorldPoint({s.x / PixelWidth(), s.y / PixelHeight(), s.z});
}

Ray Camera::ViewportPointToRay(Vec2 vp) const {
  const Mat4& inv = InverseViewProjection();
  // Viewport 0 to 1 maps to clip -1 to 1, so 0.75 becomes 0.5. Clip z -1 is the near plane, where
  // the ray starts, and 1 the far plane.
  Vec4 a = inv * Vec4(vp.x * 2 - 1, vp.y * 2 - 1, -1, 1);
  Vec4 b = inv * Vec4(vp.x * 2 - 1, vp.y * 2 - 1, 1, 1);
  Vec3 pa = Vec3(a) / a.w, pb = Vec3(b) / b.w;
  return {pa, glm::normalize(pb - pa)};
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
  return ViewportPointToRay({s.x / PixelWidth(), s.y / PixelHeight()});
}

DB_REGISTER_COMPONENT(Camera);

}  // namespace eng
