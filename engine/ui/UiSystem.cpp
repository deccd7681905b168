#include "engine/ui/UiSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayoutMemo.h"
#include "engine/ui/UiRenderer.h"

namespace eng {

namespace {

// The lists one level of the walk works with, kept from pass to pass so
// that a pass allocates nothing once the tree has been seen.
struct LayoutScratch {
  std::vector<UiLayoutMemo::Child> Next;
  std::vector<Transform*> Listed;
  std::vector<std::pair<const Transform*, uint32_t>> ByChild;
};

// Where a root canvas's items were in a draw list.
struct RootRange {
  Canvas* C;  // compared only
  uint32_t Begin, Count;
};

// UI system state: hooks installed, this pass's draw list and the last one's.
struct UiState {
  bool Hooked = false;
  std::vector<Subscription> Hooks;  // for the whole run once hooked
  std::vector<UiDrawItem> Items, Last;
  std::vector<RootRange> Roots, LastRoots;
  std::deque<LayoutScratch> Scratch;  // a deque: a deeper level never moves a shallower one
  // The enabled canvases of the last pass: one that comes or goes can make
  // another a root or not, which changes rectangles nothing else marks.
  std::vector<uint64_t> CanvasIds;
  uint64_t Generation = 1;  // raised to forget every element's remembered layout
  uint64_t LaidOutFrame = ~0ull;
};
UiState& U() {
  static UiState s;
  return s;
}

// Sibling indices from the scene root down to go. Compared element by element they give
// depth-first order: {2} sorts before its child {2, 0}, and both before {3}.
std::vector<int> HierarchyKey(GameObject* go) {
  std::vector<int> key;
  Transform* t = go->GetTransform();
  for (; t->Parent(); t = t->Parent()) key.push_back(t->GetSiblingIndex());
  key.push_back(World::RootIndex(t->GetGameObject()));
  std::reverse(key.begin(), key.end());
  return key;
}

// Rectangles that do not meet give zero size, not a negative one: spans 0 to 10 and 20 to 25 give
// x0 = 20, x1 = 10 and a width of 0.
UiRect Intersect(const UiRect& a, const UiRect& b) {
  float x0 = std::max(a.X, b.X), y0 = std::max(a.Y, b.Y);
  float x1 = std::min(a.X + a.Width, b.X + b.Width), y1 = std::min(a.Y + a.Height, b.Y + b.Height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool SameInherited(const UiInherited& a, const UiInherited& b) {
  return a.Root == b.Root && math::SameBits(a.Alpha, b.Alpha) && a.Clipped == b.Clipped &&
         math::SameBits(a.Clip, b.Clip) && a.BlocksRaycasts == b.BlocksRaycasts && a.Interactable == b.Interactable;
}

// What a group on an element makes of what comes from above.
void Fade(const CanvasGroup* group, UiInherited& in) {
  if (!group || !group->Enabled()) return;
  in.Alpha = (group->IgnoreParentGroups ? 1.f : in.Alpha) * group->Alpha;
  in.BlocksRaycasts = in.BlocksRaycasts && group->BlocksRaycasts;
  in.Interactable = in.Interactable && group->Interactable;
}

// Where an element's subtree was in the last draw list, as its parent saw it.
struct LastPlace {
  bool Known = false;
  uint32_t Begin = 0, Count = 0;
};

// One layout pass. An element whose subtree has no mark, under the same
// inputs, gives back its items of the last draw list without being walked;
// a marked one is laid out again and walks only its listed children (all of
// them when what it hands down changed).
class LayoutPass {
 public:
  LayoutPass(const std::vector<UiDrawItem>& last, std::vector<UiDrawItem>& out, uint64_t generation,
             std::deque<LayoutScratch>& scratch)
      : _last(last), _out(out), _generation(generation), _scratch(scratch) {}

  // Answers whether the subtree holds an enabled mask.
  bool Visit(GameObject* go, const UiInherited& in, LastPlace last, bool root) {
    if (!go->ActiveSelf() || go->IsPendingDestroy()) return false;
    Transform* t = go->GetTransform();
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return VisitPlain(go, in);
    UiLayoutMemo& m = rt->LayoutMemo();
    RectTransform* pr = rt->ParentRect();
    const UiRect parentRect = pr ? pr->Rect() : UiRect{};
    // The memo describes the items at last.Begin.
    const bool known = last.Known && m.Generation == _generation && m.Count == last.Count;
    const bool sameIn = known && SameInherited(m.In, in) && m.HasParentRect == (pr != nullptr) &&
                        math::SameBits(m.ParentRect, parentRect);
    const bool selfMarked = t->LayoutMarked();
    const bool marked = selfMarked || root;  // a root's rectangle is the screen's: looked at each pass
    if (sameIn && !marked && !m.Masked && t->LayoutMarkedChildren().empty()) {
      Copy(last.Begin, m.Count);
      return false;
    }
    const size_t begin = _out.size();
    bool childrenAll = !known;
    if (!sameIn || marked || m.OwnMask) {
      const RectTransform::Parts& parts = rt->LayoutParts();
      rt->ApplyLayout();
      UiInherited down = in;
      Fade(parts.Group, down);
      for (Graphic* g : parts.Graphics)
        if (g->Enabled() && !g->IsPendingDestroy())
          _out.push_back({down, g});
      m.OwnMask = parts.Mask && parts.Mask->Enabled();
      if (m.OwnMask) {
        down.Clip = down.Clipped ? Intersect(down.Clip, MaskRect(rt, in.Root)) : MaskRect(rt, in.Root);
        down.Clipped = true;
      }
      const UiRect rect = rt->Rect();
      // A canvas changing here can make one below a root or not.
      childrenAll = childrenAll || !SameInherited(down, m.ChildIn) || !math::SameBits(rect, m.Rect) ||
                    (selfMarked && parts.OwnCanvas);
      m.ChildIn = down;
      m.Rect = rect;
      m.OwnCount = static_cast<uint32_t>(_out.size() - begin);
    } else {
      Copy(last.Begin, m.OwnCount);
    }
    bool masked = m.OwnMask;
    LayoutScratch& sc = Level(_depth++);
    std::vector<UiLayoutMemo::Child>& next = sc.Next;
    next.clear();
    const std::vector<UiLayoutMemo::Child>* old = known ? &m.Children : nullptr;
    const auto& children = t->Children();
    // With few children listed they are looked up in a sorted copy (the
    // pass's own writes add to the list), so clean children are never
    // touched; with many, each child's own flag is read.
    std::vector<Transform*>& listed = sc.Listed;
    const bool byFlag = t->LayoutMarkedChildren().size() * 4 > children.size();
    if (!byFlag) {
      listed.assign(t->LayoutMarkedChildren().begin(), t->LayoutMarkedChildren().end());
      std::sort(listed.begin(), listed.end());
    }
    auto& byChild = sc.ByChild;
    byChild.clear();
    for (size_t i = 0; i < children.size(); ++i) {
      Transform* ch = children[i];
      const UiLayoutMemo::Child* e = nullptr;
      if (old) {
        if (old->size() == children.size() && (*old)[i].T == ch) {
          e = &(*old)[i];
        } else {
          // Children came, went or moved: found by where they are.
          if (byChild.empty()) {
            for (uint32_t k = 0; k < old->size(); ++k) byChild.push_back({(*old)[k].T, k});
            std::sort(byChild.begin(), byChild.end());
          }
          auto it = std::lower_bound(byChild.begin(), byChild.end(), std::pair<const Transform*, uint32_t>{ch, 0});
          if (it != byChild.end() && it->first == ch) e = &(*old)[it->second];
        }
      }
      const auto at = static_cast<uint32_t>(_out.size() - begin);
      bool below = false;
      if (childrenAll || !e || e->Masked ||
          (byFlag ? ch->LayoutListed() : std::binary_search(listed.begin(), listed.end(), ch)))
        below = Visit(ch->GetGameObject(), m.ChildIn,
                      e ? LastPlace{true, last.Begin + e->Offset, e->Count} : LastPlace{}, false);
      else
        Copy(last.Begin + e->Offset, e->Count);
      next.push_back({ch, at, static_cast<uint32_t>(_out.size() - begin) - at, below});
      masked = masked || below;
    }
    m.Children.swap(next);  // the old list goes back to the scratch
    --_depth;
    m.Generation = _generation;
    m.In = in;
    m.HasParentRect = pr != nullptr;
    m.ParentRect = parentRect;
    m.Count = static_cast<uint32_t>(_out.size() - begin);
    m.Masked = masked;
    t->ClearLayoutMarks();
    return masked;
  }

 private:
  void Copy(uint32_t begin, uint32_t count) {
    _out.insert(_out.end(), _last.begin() + begin, _last.begin() + begin + count);
  }

  // An object without a rectangle remembers nothing: its subtree is laid
  // out whole each pass.
  bool VisitPlain(GameObject* go, UiInherited in) {
    Fade(go->GetComponent<CanvasGroup>(), in);
    for (auto& c : go->Components())
      if (auto* g = ComponentCast<Graphic>(c.get()); g && g->Enabled() && !g->IsPendingDestroy())
        _out.push_back({in, g});
    bool masked = false;
    for (Transform* ch : go->GetTransform()->Children())
      masked = Visit(ch->GetGameObject(), in, LastPlace{}, false) || masked;
    go->GetTransform()->ClearLayoutMarks();
    return masked;
  }

  // A mask's rectangle on the screen.
  static UiRect MaskRect(RectTransform* rt, Canvas* root) {
    Vec3 w[4];
    UiRect r = rt->Rect();
    Transform* t = rt->GetTransform();
    w[0] = t->TransformPoint({r.X, r.Y, 0});
    w[1] = t->TransformPoint({r.X, r.Y + r.Height, 0});
    w[2] = t->TransformPoint({r.X + r.Width, r.Y + r.Height, 0});
    w[3] = t->TransformPoint({r.X + r.Width, r.Y, 0});
    Vec2 mn(1e30f), mx(-1e30f);
    for (auto& p : w) {
      Vec2 sp = UiSystem::WorldToScreen(root, p);
      mn = glm::min(mn, sp);
      mx = glm::max(mx, sp);
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
  }

  LayoutScratch& Level(size_t depth) {
    while (_scratch.size() <= depth) _scratch.emplace_back();
    return _scratch[depth];
  }

  const std::vector<UiDrawItem>& _last;
  std::vector<UiDrawItem>& _out;
  uint64_t _generation;
  std::deque<LayoutScratch>& _scratch;
  size_t _depth = 0;
};

}  // namespace

void UiSystem::Ensure() {
  if (U().Hooked) return;
  U().Hooked = true;
  auto& hooks = U().Hooks;
  hooks.push_back(Engine::SdlEventHook().Subscribe([](const SDL_Event& e) { EventSystem::HandleSdlEvent(e); }));
  // Headless runs lay out each frame too, so positions read as drawn.
  hooks.push_back(Engine::RenderHook().Subscribe([] { Layout(); }));
  hooks.push_back(Renderer::OverlayEvent().Subscribe([] { UiRenderer::Draw(); }));
  // GL objects are deleted here, while the engine is still shutting down, not by static
  // destructors later.
  hooks.push_back(Engine::ShutdownHook().Subscribe([] {
    UiRenderer::Release();
    EventSystem::Reset();
  }));
}

void UiSystem::Layout() {
  std::vector<Canvas*> roots;
  std::vector<uint64_t> ids;
  for (Canvas* c : Canvas::AllEnabled()) {
    ids.push_back(c->InstanceId());
    if (c->GetGameObject()->ActiveInHierarchy() && !c->IsPendingDestroy() && c->IsRootCanvas()) roots.push_back(c);
  }
  UiState& u = U();
  if (ids != u.CanvasIds) {
    u.CanvasIds = std::move(ids);
    ForgetLayout();
  }
  std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
  keyed.reserve(roots.size());
  for (Canvas* c : roots) keyed.push_back({HierarchyKey(c->GetGameObject()), c});
  std::stable_sort(keyed.begin(), keyed.end(), [](auto& a, auto& b) {
    if (a.second->SortingOrder != b.second->SortingOrder) return a.second->SortingOrder < b.second->SortingOrder;
    return a.first < b.first;
  });
  // A group's fields are written directly: a changed one marks its element.
  for (CanvasGroup* g : CanvasGroup::All())
    if (g->TakeChange() && g->GetGameObject()) g->GetTransform()->MarkLayout();
  u.Items.swap(u.Last);
  u.Items.clear();
  u.Roots.swap(u.LastRoots);
  u.Roots.clear();
  LayoutPass pass(u.Last, u.Items, u.Generation, u.Scratch);
  RectTransform::BeginLayoutCache();
  for (auto& [key, c] : keyed) {
    c->UpdateRootPose();
    // Groups above the canvas still count.
    UiInherited in;
    in.Root = c;
    for (Transform* p = c->GetTransform()->Parent(); p; p = p->Parent())
      if (auto* g = p->GetGameObject()->GetComponent<CanvasGroup>(); g && g->Enabled()) {
        in.Alpha *= g->Alpha;
        in.BlocksRaycasts = in.BlocksRaycasts && g->BlocksRaycasts;
        in.Interactable = in.Interactable && g->Interactable;
      }
    LastPlace last;
    for (const RootRange& r : u.LastRoots)
      if (r.C == c) last = {true, r.Begin, r.Count};
    const auto begin = static_cast<uint32_t>(u.Items.size());
    pass.Visit(c->GetGameObject(), in, last, true);
    u.Roots.push_back({c, begin, static_cast<uint32_t>(u.Items.size()) - begin});
  }
  RectTransform::EndLayoutCache();
  u.LaidOutFrame = Time::FrameCount();
}

void UiSystem::ForgetLayout() { ++U().Generation; }

// The reference is to the live list, which any later Layout or Raycast rewrites.
const std::vector<UiDrawItem>& UiSystem::DrawList() { return U().Items; }

// Walks upwards, so the nearest enabled group is asked first, and a group that ignores its parents
// ends the search. A null object counts as interactable.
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

// Intersects the ray through the screen point with rt's plane. Without a camera the ray runs along
// +z, so a plane at z = 0 gives d = 100000 and the world point (screen.x, screen.y, 0).
bool UiSystem::ScreenToWorldOnPlane(RectTransform* rt, Vec2 screen, Camera* cam, Vec3& world) {
  Transform* t = rt->GetTransform();
  Ray ray;
  if (cam) ray = cam->ScreenPointToRay(screen);
  else ray = Ray{{screen.x, screen.y, -100000.f}, {0, 0, 1}};
  Vec3 n = t->Rotation() * Vec3(0, 0, 1);
  float denom = glm::dot(ray.Direction, n);
  // The plane is seen edge-on, and dividing by denom would give a huge or infinite distance.
  if (std::fabs(denom) < 1e-6f) return false;
  float d = glm::dot(t->Position() - ray.Origin, n) / denom;
  // With a camera, a plane behind the ray's origin is no hit.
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
    // Alpha and Interactable are not tested: a see-through or non-interactable graphic still takes
    // the hit, and handlers ask IsInteractable themselves.
    if (!g->RaycastTarget || !it.BlocksRaycasts || !g->IsActiveAndEnabled()) continue;
    // The clip is in screen pixels, so it is tested before the point is converted to local space.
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
  // No Layout runs on this path, so the transforms above rt are brought up to date first.
  rt->RefreshChain();
  return UiSystem::ScreenToWorldOnPlane(rt, screen, cam, world);
}

// Leaves local untouched when it returns false.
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
