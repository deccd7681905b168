/*
 * Computes UI rectangles from anchors, pivot and size, and writes the resulting position into the
 * Transform. Sizes come recursively from the parent, up to a root canvas that supplies its own.
 * The last written position is remembered, so a move made directly on the Transform is folded into
 * the anchored position before it is read or laid out again. Component lookups are cached by the
 * object's stamp, and rectangles by an epoch while the layout cache is on.
 */
#include "engine/ui/RectTransform.h"


#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace eng {

DB_REGISTER_COMPONENT(RectTransform);

void RectTransform::Reflect(TypeInfo& t) {
  t.Field("AnchorMin", &RectTransform::_anchorMin)
      .Field("AnchorMax", &RectTransform::_anchorMax)
      .Field("Pivot", &RectTransform::_pivot)
      .Field("AnchoredPosition", &RectTransform::_anchoredPosition)
      .Field("SizeDelta", &RectTransform::_sizeDelta)
      // Copies keep knowing where their transform was last placed.
      .Field("_synced", &RectTransform::_hasWritten)
      .Field("_written", &RectTransform::_written);
}

void RectTransform::Awake() {
  // A copy placed by code before it woke keeps that place.
  if (!_hasWritten && GetTransform()) {
    Vec3 lp = GetTransform()->LocalPosition();
    // A position of exactly (0, 0) counts as not placed, and the stored anchored position applies.
    // Otherwise, with the reference at (50, 0), a local (80, 10) gives an anchored (30, 10).
    if (lp.x != 0 || lp.y != 0) {
      _anchoredPosition = Vec2(lp.x, lp.y) - AnchorReference();
      _written = Vec2(lp.x, lp.y);
      _hasWritten = true;
    }
  }
  ApplyLayout();
}

Vec2 RectTransform::AnchorMin() { return _anchorMin; }
Vec2 RectTransform::AnchorMax() { return _anchorMax; }
Vec2 RectTransform::Pivot() { return _pivot; }
Vec2 RectTransform::SizeDelta() { return _sizeDelta; }
Vec2 RectTransform::AnchoredPosition() {
  TakeBackMoves();
  return _anchoredPosition;
}

void RectTransform::SetAnchorMin(Vec2 v) {
  TakeBackMoves();
  MarkChanged();
  _anchorMin = v;
  ApplyLayout();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  TakeBackMoves();
  MarkChanged();
  _anchorMax = v;
  ApplyLayout();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  TakeBackMoves();
  MarkChanged();
  _anchorMin = min;
  _anchorMax = max;
  ApplyLayout();
}
void RectTransform::SetPivot(Vec2 v) {
  TakeBackMoves();
  MarkChanged();
  _pivot = v;
  ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  // Must come before the assignment: a pending direct move of 5 would otherwise be added to the
  // new value by ApplyLayout.
  TakeBackMoves();
  MarkChanged();
  _anchoredPosition = v;
  ApplyLayout();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  TakeBackMoves();
  MarkChanged();
  _sizeDelta = v;
  ApplyLayout();
}

// A rectangle that changes without moving still has to be laid out again.
void RectTransform::MarkChanged() {
  if (Transform* t = GetTransform()) t->MarkLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  RectTransform* p = ParentRect();
  float parent = p ? p->Rect().Size()[i] : 0.f;
  Vec2 sd = _sizeDelta;
  // Solves the size formula in Rect for the delta: parent 800, anchors 0.25 to 0.75 and a wanted
  // 500 give 500 - 400 = 100. Without a parent the delta is the size itself.
  sd[i] = size - parent * (_anchorMax[i] - _anchorMin[i]);
  SetSizeDelta(sd);
}

RectTransform* RectTransform::ParentRect() const {
  Transform* t = GetTransform();
  Transform* p = t ? t->Parent() : nullptr;
  if (!p) return nullptr;
  GameObject* pg = p->GetGameObject();
  // A new parent, even one built where an old one was, has a new stamp.
  if (p != _parentT || pg->ComponentsStamp() != _parentStamp || (_parentRect && _parentRect->IsPendingDestroy())) {
    _parentT = p;
    _parentStamp = pg->ComponentsStamp();
    _parentRect = pg->GetComponent<RectTransform>();
  }
  return _parentRect;
}

Canvas* RectTransform::CanvasOn() {
  GameObject* go = GetGameObject();
  if (go->ComponentsStamp() != _ownStamp || (_canvasOn && _canvasOn->IsPendingDestroy())) {
    _ownStamp = go->ComponentsStamp();
    _canvasOn = go->GetComponent<Canvas>();
  }
  return _canvasOn;
}

// The reference and its raw pointers hold until the next rebuild, so fetch them again rather than
// store them.
const RectTransform::Parts& RectTransform::LayoutParts() {
  GameObject* go = GetGameObject();
  if (go->ComponentsStamp() != _partsStamp || (_parts.Group && _parts.Group->IsPendingDestroy()) ||
      (_parts.Mask && _parts.Mask->IsPendingDestroy()) ||
      (_parts.OwnCanvas && _parts.OwnCanvas->IsPendingDestroy())) {
    _partsStamp = go->ComponentsStamp();
    _parts.OwnCanvas = go->GetComponent<Canvas>();
    _parts.Group = go->GetComponent<CanvasGroup>();
    _parts.Mask = go->GetComponent<RectMask>();
    _parts.Graphics.clear();
    for (auto& c : go->Components())
      if (auto* g = ComponentCast<Graphic>(c.get())) _parts.Graphics.push_back(g);
  }
  return _parts;
}

Canvas* RectTransform::RootCanvasOn() {
  Canvas* cv = CanvasOn();
  // A disabled or nested canvas gives null, and its rectangle is then laid out like any other
  // element's.
  return (cv && cv->Enabled() && cv->IsRootCanvas()) ? cv : nullptr;
}

// Each pass gets a new number, so rectangles cached in an earlier one cannot match; 0 means
// caching is off. During a pass a rectangle already computed is not computed again, even if its
// anchors or size change. Pairs do not nest, since the first end switches caching off.
void RectTransform::BeginLayoutCache() { S_epoch = ++S_nextEpoch; }
void RectTransform::EndLayoutCache() { S_epoch = 0; }

UiRect RectTransform::Rect() {
  if (S_epoch != 0 && _cacheEpoch == S_epoch) return _cachedRect;
  Vec2 size;
  if (Canvas* cv = RootCanvasOn()) {
    size = cv->CanvasSize();
  } else {
    RectTransform* p = ParentRect();
    Vec2 parentSize = p ? p->Rect().Size() : Vec2(0);
    size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
  }
  // The origin is the pivot. In an 800x600 parent, full stretch with delta (-20, -20) gives
  // 780x580, and a centred pivot puts the minimum corner at (-390, -290).
  UiRect r{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
  if (S_epoch != 0) {
    _cacheEpoch = S_epoch;
    _cachedRect = r;
  }
  return r;
}

Vec2 RectTransform::AnchorReference() {
  RectTransform* p = ParentRect();
  if (!p) return Vec2(0);
  UiRect pr = p->Rect();
  // The pivot picks a point between the anchors. For an 800 wide parent with a centred pivot,
  // anchors 0.25 to 0.75 and pivot 0 give -400 + 200 = -200.
  Vec2 a = _anchorMin + (_anchorMax - _anchorMin) * _pivot;
  return pr.Min() + pr.Size() * a;
}

void RectTransform::TakeBackMoves() {
  // Before the first write there is nothing to compare against.
  if (!_hasWritten) return;
  Vec3 lp = GetTransform()->LocalPosition();
  Vec2 now(lp.x, lp.y);
  if (now != _written) {
    // Written at x 100 and found at 120: the anchored x grows by 20.
    _anchoredPosition += now - _written;
    _written = now;
  }
}

void RectTransform::ApplyLayout() {
  Transform* t = GetTransform();
  if (!t) return;
  // Runs before the write below, which would otherwise erase a direct move.
  TakeBackMoves();
  if (RootCanvasOn()) return;  // the canvas places itself
  Vec2 p = AnchorReference() + _anchoredPosition;
  Vec3 lp = t->LocalPosition();
  // Depth is not part of the layout and is kept.
  t->SetLocalPosition({p.x, p.y, lp.z});
  _written = p;
  _hasWritten = true;
}

void RectTransform::RefreshChain() {
  // Top down: each rectangle is placed in its parent's fresh one.
  if (RectTransform* p = ParentRect()) p->RefreshChain();
  RefreshOwn();
}

// Relies on the parent being up to date; RefreshChain ensures that by going through the ancestors
// first.
void RectTransform::RefreshOwn() {
  if (Canvas* cv = RootCanvasOn()) cv->UpdateRootPose();
  ApplyLayout();
}

void RectTransform::GetWorldCorners(Vec3 out[4]) {
  RefreshChain();
  UiRect r = Rect();
  Transform* t = GetTransform();
  // Corner order: minimum, maximum y, both maximum, maximum x.
  out[0] = t->TransformPoint({r.X, r.Y, 0});
  out[1] = t->TransformPoint({r.X, r.Y + r.Height, 0});
  out[2] = t->TransformPoint({r.X + r.Width, r.Y + r.Height, 0});
  out[3] = t->TransformPoint({r.X + r.Width, r.Y, 0});
}

Vec2 RectTransform::WorldToLocal(Vec3 world) {
  // Uses the transform as last placed, without a refresh. The result shares Rect()'s pivot origin,
  // so the two compare directly.
  Vec3 l = GetTransform()->InverseTransformPoint(world);
  return {l.x, l.y};
}

}  // namespace eng
