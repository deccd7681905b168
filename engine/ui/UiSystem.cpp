#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace eng {

namespace {

// UI system state: hooks installed, the current draw list.
struct UiState {
  bool Hooked = false;
  std::vector<Subscription> Hooks;  // for the whole run once hooked
  std::vector<UiDrawItem> Items;
  uint64_t LaidOutFrame = ~0ull;
};
UiState& U() {
  static UiState s;
  return s;
}

std::vector<int> HierarchyKey(GameObject* go) {
  std::vector<int> key;
  Transform* t = go->GetTransform();
  for (; t->Parent(); t = t->Parent()) key.push_back(t->GetSiblingIndex());
  key.push_back(World::RootIndex(t->GetGameObject()));
  std::reverse(key.begin(), key.end());
  return key;
}

UiRect Intersect(const UiRect& a, const UiRect& b) {
  float x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  float x1 = std::min(a.X + a.Width, b.X + b.Width), y1 = std::min(a.Y + a.Height, b.Y + b.Height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

void Visit(GameObject* go, Canvas* root, float alpha, bool clipped, UiRect clip, bool blocks, bool interactable,
           std::vector<UiDrawItem>& out) {
  if (!go->ActiveSelf() || go->IsPendingDestroy()) return;
  auto* rt = go->GetComponent<RectTransform>();
  // An element's parts are remembered by its rectangle; an object without
  // one is asked each time.
  const RectTransform::Parts* parts = rt ? &rt->LayoutParts() : nullptr;
  if (rt) rt->ApplyLayout();
  CanvasGroup* group = parts ? parts->Group : go->GetComponent<CanvasGroup>();
  if (group && group->Enabled()) {
    alpha = (group->IgnoreParentGroups ? 1.f : alpha) * group->Alpha;
    blocks = blocks && group->BlocksRaycasts;
    interactable = interactable && group->Interactable;
  }
  if (parts) {
    for (Graphic* g : parts->Graphics)
      if (g->Enabled() && !g->IsPendingDestroy()) out.push_back({g, root, alpha, clipped, clip, blocks, interactable});
  } else {
    for (auto& c : go->Components())
      if (auto* g = ComponentCast<Graphic>(c.get()); g && g->Enabled() && !g->IsPendingDestroy())
        out.push_back({g, root, alpha, clipped, clip, blocks, interactable});
  }
  RectMask* mask = parts ? parts->Mask : nullptr;
  if (auto* m = mask; m && m->Enabled() && rt) {
    Vec3 w[4];
    UiRect r = rt->Rect();
    Transform* t = go->GetTransform();
    w[0] = t->TransformPoint({r.X, r.Y, 0});
    w[1] = t->TransformPoint({r.X, r.Y + r.Height, 0});
    w[2] = t->TransformPoint({r.X + r.Width, r.Y + r.Height, 0});
    w[3] = t->TransformPoint({r.X + r.Width, r.Y, 0});
    Vec2 mn(1e30f), mx(-1e30f);
    for (auto& p : w) {
      Vec2 s = UiSystem::WorldToScreen(root, p);
      mn = glm::min(mn, s);
      mx = glm::max(mx, s);
    }
    UiRect mr{mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
    clip = clipped ? Intersect(clip, mr) : mr;
    clipped = true;
  }
  for (Transform* ch : go->GetTransform()->Children())
    Visit(ch->GetGameObject(), root, alpha, clipped, clip, blocks, interactable, out);
}

}  // namespace

void UiSystem::Ensure() {
  if (U().Hooked) return;
  U().Hooked = true;
  auto& hooks = U().Hooks;
  hooks.push_back(Engine::SdlEventHook().Subscribe([](const SDL_Event& e) { EventSystem::HandleSdlEvent(e); }));
  // Headless runs lay out each frame too, so positions read as drawn.
  hooks.push_back(Engine::RenderHook().Subscribe([] { Layout(); }));
  hooks.push_back(Renderer::OverlayEvent().Subscribe([] { UiRenderer::Draw(); }));
  hooks.push_back(Engine::ShutdownHook().Subscribe([] {
    UiRenderer::Release();
    EventSystem::Reset();
  }));
}

void UiSystem::Layout() {
  std::vector<Canvas*> roots;
  for (Canvas* c : Canvas::AllEnabled())
    if (c->GetGameObject()->ActiveInHierarchy() && !c->IsPendingDestroy() && c->IsRootCanvas()) roots.push_back(c);
  std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
  keyed.reserve(roots.size());
  for (Canvas* c : roots) keyed.push_back({HierarchyKey(c->GetGameObject()), c});
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) {
    if (a.second->SortingOrder != b.second->SortingOrder) return a.second->SortingOrder < b.second->SortingOrder;
    return a.first < b.first;
  });
  auto& items = U().Items;
  items.clear();
  RectTransform::BeginLayoutCache();
  for (auto& [key, c] : keyed) {
    c->UpdateRootPose();
    // Groups above the canvas still count.
    float alpha = 1;
    bool blocks = true, interactable = true;
    for (Transform* p = c->GetTransform()->Parent(); p; p = p->Parent())
      if (auto* g = p->GetGameObject()->GetComponent<CanvasGroup>(); g && g->Enabled()) {
        alpha *= g->Alpha;
        blocks = blocks && g->BlocksRaycasts;
        interactable = interactable && g->Interactable;
      }
    Visit(c->GetGameObject(), c, alpha, false, {}, blocks, interactable, items);
  }
  RectTransform::EndLayoutCache();
  U().LaidOutFrame = Time::FrameCount();
}

const std::vector<UiDrawItem>& UiSystem::DrawList() { return U().Items; }

bool UiSystem::IsInteractable(const GameObject* go) {
  for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
    auto* g = t->GetGameObject()->GetComponent<CanvasGroup>();
    if (g && g->Enabled()) {
      if (!g->Interactable) return false;
      if (g->IgnoreParentGroups) return true;
    }
  }
  return true;
}

Vec2 UiSystem::WorldToScreen(Canvas* canvas, Vec3 world) {
  Camera* cam = canvas ? canvas->EventCamera() : nullptr;
  return RectTransformUtility::WorldToScreenPoint(cam, world);
}

bool UiSystem::ScreenToWorldOnPlane(RectTransform* rt, Vec2 screen, Camera* cam, Vec3& world) {
  Transform* t = rt->GetTransform();
  Ray ray;
  if (cam) ray = cam->ScreenPointToRay(screen);
  else ray = Ray{{screen.x, screen.y, -100000.f}, {0, 0, 1}};
  Vec3 n = t->Rotation() * Vec3(0, 0, 1);
  float denom = glm::dot(ray.Direction, n);
  if (std::fabs(denom) < 1e-6f) return false;
  float d = glm::dot(t->Position() - ray.Origin, n) / denom;
  if (cam && d < 0) return false;
  world = ray.GetPoint(d);
  return true;
}

std::vector<RaycastResult> UiSystem::Raycast(Vec2 screen) {
  Layout();
  std::vector<RaycastResult> hits;
  auto& items = U().Items;
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const UiDrawItem& it = items[i];
    Graphic* g = it.G;
    if (!g->RaycastTarget || !it.BlocksRaycasts || !g->IsActiveAndEnabled()) continue;
    if (it.Clipped && !it.Clip.Contains(screen)) continue;
    auto* rt = g->GetRectTransform();
    if (!rt) continue;
    Vec3 world;
    if (!ScreenToWorldOnPlane(rt, screen, it.Root->EventCamera(), world)) continue;
    Vec2 local = rt->WorldToLocal(world);
    if (!rt->Rect().Contains(local) || !g->IsRaycastLocationValid(local)) continue;
    hits.push_back({Ref<GameObject>(g->GetGameObject()), g, it.Root, screen, i});
  }
  return hits;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rt, Vec2 screen, Camera* cam, Vec3& world) {
  if (!rt) return false;
  rt->RefreshChain();
  return UiSystem::ScreenToWorldOnPlane(rt, screen, cam, world);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rt, Vec2 screen, Camera* cam, Vec2& local) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rt, screen, cam, world)) return false;
  local = rt->WorldToLocal(world);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rt, Vec2 screen, Camera* cam) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rt, screen, cam, local) && rt->Rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(Camera* cam, Vec3 world) {
  if (!cam) return {world.x, world.y};
  Vec3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace eng
