/*
 * Keeps the list of enabled canvases and works out the scale, camera and pose of the UI surface
 * they form. Questions about mode, scale, size and camera are answered by the topmost enabled
 * canvas, found through RootCanvas, so nested canvases agree with it. ScaleFactor takes its value
 * from that canvas's CanvasScaler, and UpdateRootPose turns it into a position, rotation and local
 * scale on the root's transform.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Window.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

DB_REGISTER_COMPONENT(Canvas);

namespace {
std::vector<Canvas*>& List() {
  static std::vector<Canvas*> l;
  return l;
}
}  // namespace

void Canvas::Reflect(TypeInfo& t) {
  t.Enum("Mode", &Canvas::Mode, {{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}})
      .Field("WorldCamera", &Canvas::WorldCamera)
      .Field("PlaneDistance", &Canvas::PlaneDistance)
      .Field("SortingOrder", &Canvas::SortingOrder);
}

void Canvas::OnEnable() {
  UiSystem::Ensure();
  _listIndex = static_cast<int>(List().size());
  List().push_back(this);
}

// Fills the gap with the last entry instead of shifting the rest, so the list keeps no order:
// disabling A in [A, B, C] leaves [C, B] with C at index 0. The index check makes a call for a
// canvas that is not listed harmless.
void Canvas::OnDisable() {
  auto& l = List();
  if (_listIndex >= 0 && _listIndex < static_cast<int>(l.size()) && l[_listIndex] == this) {
    l[_listIndex] = l.back();
    l[_listIndex]->_listIndex = _listIndex;
    l.pop_back();
  }
  _listIndex = -1;
}

const std::vector<Canvas*>& Canvas::AllEnabled() { return List(); }

// At least 1 by 1, so the divisions by screen height in UpdateRootPose never meet zero.
Vec2 Canvas::ScreenSize() {
  return {static_cast<float>(std::max(1, Window::ScreenWidth())), static_cast<float>(std::max(1, Window::ScreenHeight()))};
}

bool Canvas::IsRootCanvas() const {
  Transform* t = GetTransform();
  for (Transform* p = t ? t->Parent() : nullptr; p; p = p->Parent())
    if (auto* c = p->GetGameObject()->GetComponent<Canvas>(); c && c->Enabled()) return false;
  return true;
}

// Walks to the top without stopping at the first match, so the highest enabled canvas wins.
// Disabled ones are passed over.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (Transform* p = GetTransform()->Parent(); p; p = p->Parent())
    if (auto* c = p->GetGameObject()->GetComponent<Canvas>(); c && c->Enabled()) root = c;
  return root;
}

RenderMode Canvas::EffectiveMode() {
  Canvas* r = RootCanvas();
  if (r->Mode == RenderMode::ScreenSpaceCamera && !r->WorldCamera) return RenderMode::ScreenSpaceOverlay;
  return r->Mode;
}

float Canvas::ScaleFactor() {
  Canvas* r = RootCanvas();
  if (r->Mode == RenderMode::WorldSpace) return 1;
  r->FindParts();
  CanvasScaler* scaler = r->_scaler;
  return (scaler && scaler->Enabled()) ? scaler->ComputeScaleFactor(ScreenSize()) : 1.f;
}

// A ScreenSpaceCamera root without a camera gives null here, which UpdateRootPose and
// ViewProjection treat as an overlay, in line with EffectiveMode.
Camera* Canvas::EventCamera() {
  Canvas* r = RootCanvas();
  if (r->Mode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (r->Mode == RenderMode::WorldSpace) return r->WorldCamera ? r->WorldCamera.Get() : Camera::Main();
  return r->WorldCamera.Get();
}

void Canvas::FindParts() {
  GameObject* go = GetGameObject();
  // A part being destroyed no longer answers, as GetComponent would not.
  if (go->ComponentsStamp() == _partsStamp && !(_scaler && _scaler->IsPendingDestroy()) &&
      !(_rect && _rect->IsPendingDestroy()))
    return;
  // A part that was not found is remembered as null too, so a canvas without a scaler is not
  // searched again until the stamp changes.
  _partsStamp = go->ComponentsStamp();
  _scaler = go->GetComponent<CanvasScaler>();
  _rect = go->GetComponent<RectTransform>();
}

Vec2 Canvas::CanvasSize() {
  Canvas* r = RootCanvas();
  if (r->Mode == RenderMode::WorldSpace) {
    r->FindParts();
    RectTransform* rt = r->_rect;
    return rt ? rt->SizeDelta() : Vec2(100);
  }
  // A screen 1920 pixels wide at a factor of 1.5 is 1280 units wide. The floor keeps a tiny factor
  // from dividing by zero.
  return ScreenSize() / std::max(1e-4f, ScaleFactor());
}

void Canvas::UpdateRootPose() {
  if (!IsRootCanvas() || Mode == RenderMode::WorldSpace) return;
  Transform* t = GetTransform();
  FindParts();
  RectTransform* rt = _rect;
  Vec2 pivot = rt ? rt->Pivot() : Vec2(0.5f);
  Vec2 screen = ScreenSize();
  float s = ScaleFactor();
  Vec3 parentScale = t->Parent() ? t->Parent()->LossyScale() : Vec3(1);
  // Divides the parent's scale out so that the world scale comes out as wanted: 2 under a parent
  // scaled by 4 gives a local 0.5. A parent scale near zero is ignored.
  auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-6f ? a : a / b; };
  Camera* cam = EventCamera();
  if (!cam) {
    // In an overlay one world unit is one pixel, and the transform sits at the pivot: 1080 by 1920
    // with a centred pivot gives (540, 960, 0).
    t->SetPosition({screen.x * pivot.x, screen.y * pivot.y, 0});
    t->SetRotation(Quat(1, 0, 0, 0));
    t->SetLocalScale({safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), safeDiv(s, parentScale.z)});
    return;
  }
  Transform* ct = cam->GetTransform();
  float d = PlaneDistance;
  // The visible world height at the plane divided by the screen's pixels. An orthographic size of
  // 5 over 1000 pixels gives 0.01; a 90 degree view at distance 100 gives 200 / 1000 = 0.2.
  float unitsPerPixel = cam->Orthographic
                            ? 2.f * cam->OrthographicSize / screen.y
                            : 2.f * d * std::tan(glm::radians(cam->FieldOfView) * 0.5f) / screen.y;
  Vec3 pos = ct->Position() + ct->Forward() * d + ct->Right() * ((pivot.x - 0.5f) * screen.x * unitsPerPixel) +
             ct->Up() * ((pivot.y - 0.5f) * screen.y * unitsPerPixel);
  t->SetPosition(pos);
  t->SetRotation(ct->Rotation());
  float k = s * unitsPerPixel;
  t->SetLocalScale({safeDiv(k, parentScale.x), safeDiv(k, parentScale.y), safeDiv(k, parentScale.z)});
}

Mat4 Canvas::ViewProjection() {
  if (Camera* cam = EventCamera()) return cam->ViewProjectionMatrix();
  Vec2 screen = ScreenSize();
  // Matches the overlay pose, where world x and y are pixels from the bottom-left corner.
  return glm::ortho(0.f, screen.x, 0.f, screen.y, -100000.f, 100000.f);
}

}  // namespace eng
