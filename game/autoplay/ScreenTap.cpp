/*
 * Looks up shown controls by name and injects pointer events at their centre. Find scans all the
 * world's objects on each call. Tap and Swipe both ask TapPoint first and inject nothing when
 * something else would take the touch.
 */
#include "game/autoplay/ScreenTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
bool Inside(const eng::GameObject* go, const std::string& window) {
  if (window.empty()) return true;
  // Starts at the parent, so an object is not inside itself, while an ancestor at any depth
  // counts.
  for (eng::Transform* t = go->GetTransform()->Parent(); t; t = t->Parent())
    if (t->GetGameObject()->Name() == window) return true;
  return false;
}
}  // namespace

// When several objects match, the first in the world's order wins.
eng::GameObject* ScreenTap::Find(const std::string& window, const std::string& name) {
  for (eng::GameObject* go : eng::World::AllObjects())
    if (go->Name() == name && go->ActiveInHierarchy() && !go->IsPendingDestroy() && Inside(go, window)) return go;
  return nullptr;
}

bool ScreenTap::TapPoint(eng::GameObject* control, eng::Vec2& at) {
  auto* rt = control ? control->GetComponent<eng::RectTransform>() : nullptr;
  if (!rt) return false;
  eng::Vec3 w[4];
  rt->GetWorldCorners(w);
  // Corners 0 and 2 lie opposite each other: (0,0) and (100,40) give (50,20).
  const eng::Vec3 c = (w[0] + w[2]) * 0.5f;
  at = {c.x, c.y};
  // What a finger there would touch first must be the control or a part of it.
  for (const eng::RaycastResult& hit : eng::EventSystem::RaycastAll(at)) {
    eng::GameObject* go = hit.Go.Get();
    // Hits without an object are passed over; the first one with an object decides.
    if (!go) continue;
    return go == control || go->GetTransform()->IsChildOf(control->GetTransform());
  }
  return false;
}

bool ScreenTap::Tap(eng::GameObject* control) {
  eng::Vec2 at;
  if (!TapPoint(control, at)) return false;
  eng::EventSystem::InjectTap(C_PointerId, at, at);
  return true;
}

bool ScreenTap::Swipe(eng::GameObject* control, eng::Vec2 by) {
  eng::Vec2 at;
  if (!TapPoint(control, at)) return false;
  constexpr int C_Steps = 8;
  eng::EventSystem::InjectPointerDown(C_PointerId, at);
  // A swipe of 400 moves 50 pixels per step, and the eighth step ends exactly where the finger
  // lifts.
  for (int i = 1; i <= C_Steps; ++i)
    eng::EventSystem::InjectPointerMove(C_PointerId, at + by * (static_cast<float>(i) / C_Steps));
  eng::EventSystem::InjectPointerUp(C_PointerId, at + by);
  return true;
}

}  // namespace game
