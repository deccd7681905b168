/*
 * Moves a content rectangle inside a view by drag, wheel, inertia and a spring back to the edges.
 * Bounds and offsets are measured in the view's local space, and the moves go through
 * SetContentPosition, which holds locked axes still and raises OnValueChanged. A drag records its
 * start in OnBeginDrag and places the content from there in OnDrag. LateUpdate measures the
 * velocity meanwhile, and after the release uses it for coasting.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

DB_REGISTER_COMPONENT(ScrollRect);
DB_REGISTER_COMPONENT(RectMask);

void ScrollRect::Reflect(TypeInfo& t) {
  t.Field("Content", &ScrollRect::Content)
      .Field("Viewport", &ScrollRect::Viewport)
      .Field("Horizontal", &ScrollRect::Horizontal)
      .Field("Vertical", &ScrollRect::Vertical)
      .Enum("Movement", &ScrollRect::Movement, {{"Unrestricted", 0}, {"Elastic", 1}, {"Clamped", 2}})
      .Field("Elasticity", &ScrollRect::Elasticity)
      .Field("Inertia", &ScrollRect::Inertia)
      .Field("DecelerationRate", &ScrollRect::DecelerationRate)
      .Field("ScrollSensitivity", &ScrollRect::ScrollSensitivity)
      .Field("HorizontalScrollbar", &ScrollRect::HorizontalScrollbar)
      .Field("VerticalScrollbar", &ScrollRect::VerticalScrollbar);
}

namespace {
// One step of a critically damped spring towards target, with vel carried from frame to frame. The
// polynomial in e stands in for the exponential decay, so a long frame does not make it blow up.
float SmoothDamp(float cur, float target, float& vel, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.f / smoothTime;
  float x = omega * dt;
  float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = cur - target;
  float temp = (vel + omega * change) * dt;
  vel = (vel - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step reached or passed the target; it then stops there with no velocity, so it
  // does not swing.
  if ((target - cur > 0) == (out > target)) {
    out = target;
    vel = (out - target) / std::max(dt, 1e-6f);
  }
  return out;
}
// Turns an overshoot into a smaller one that approaches the view's size without reaching it: 100
// over in a view of 400 gives about 48. The sign is kept.
float Rubber(float over, float view) {
  if (view <= 0) return 0;
  return (1 - 1 / (std::fabs(over) * 0.55f / view + 1)) * view * (over < 0 ? -1.f : 1.f);
}
}  // namespace

RectTransform* ScrollRect::ViewRect() {
  if (Viewport) return Viewport.Get();
  return GetComponent<RectTransform>();
}

// The box around the content's corners in the view's space, which also covers rotated or scaled
// content. Fetching the corners refreshes the chain of parents before WorldToLocal relies on it.
UiRect ScrollRect::ContentBounds() {
  RectTransform* view = ViewRect();
  RectTransform* c = Content.Get();
  if (!view || !c) return {};
  Vec3 w[4];
  c->GetWorldCorners(w);
  Vec2 mn(1e30f), mx(-1e30f);
  for (auto& p : w) {
    Vec2 l = view->WorldToLocal(p);
    mn = glm::min(mn, l);
    mx = glm::max(mx, l);
  }
  // A content smaller than the view rests at its pivot's side.
  UiRect vr = view->Rect();
  Vec2 size = mx - mn, pivot = c->Pivot();
  for (int i = 0; i < 2; ++i) {
    float vs = i == 0 ? vr.Width : vr.Height;
    if (size[i] < vs) {
      // The missing space is added as padding: content 100 high in a view of 300 with pivot y 1
      // gets all 200 below it, so it rests at the top.
      float excess = vs - size[i];
      mn[i] -= excess * pivot[i];
      mx[i] += excess * (1 - pivot[i]);
    }
  }
  return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

// The correction that closes a gap between content and view after a move by delta. With the view
// starting at -150 and the content at -130, it is -20. ContentBounds is at least as large as the
// view, so an axis can have a gap on one side only.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
  Vec2 off(0);
  if (Movement == MovementType::Unrestricted) return off;
  RectTransform* view = ViewRect();
  if (!view) return off;
  UiRect vr = view->Rect(), cb = ContentBounds();
  Vec2 mn = cb.Min() + delta, mx = cb.Max() + delta;
  bool axis[2] = {Horizontal, Vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axis[i]) continue;
    if (mn[i] > vr.Min()[i] + 0.001f) off[i] = vr.Min()[i] - mn[i];
    else if (mx[i] < vr.Max()[i] - 0.001f) off[i] = vr.Max()[i] - mx[i];
  }
  return off;
}

void ScrollRect::SetContentPosition(Vec2 p) {
  RectTransform* c = Content.Get();
  if (!c) return;
  Vec2 cur = c->AnchoredPosition();
  if (!Horizontal) p.x = cur.x;
  if (!Vertical) p.y = cur.y;
  if (p != cur) {
    c->SetAnchoredPosition(p);
    OnValueChanged.Invoke(NormalizedPosition());
  }
}

// 0 means the content's left or lower edge lies on the view's, 1 the opposite end. A content 500
// high in a view of 300 has a range of 200; starting 50 below the view gives 0.25.
Vec2 ScrollRect::NormalizedPosition() {
  RectTransform* view = ViewRect();
  if (!view || !Content) return Vec2(0);
  UiRect vr = view->Rect(), cb = ContentBounds();
  Vec2 out(0);
  for (int i = 0; i < 2; ++i) {
    float range = cb.Size()[i] - vr.Size()[i];
    out[i] = range <= 0.001f ? (vr.Min()[i] > cb.Min()[i] ? 1.f : 0.f) : (vr.Min()[i] - cb.Min()[i]) / range;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  RectTransform* view = ViewRect();
  RectTransform* c = Content.Get();
  if (!view || !c) return;
  UiRect vr = view->Rect(), cb = ContentBounds();
  Vec2 pos = c->AnchoredPosition();
  for (int i = 0; i < 2; ++i) {
    float range = cb.Size()[i] - vr.Size()[i];
    float target = vr.Min()[i] - n[i] * std::max(0.f, range);
    // Shifts by the distance between the wanted and the present low edge; n is not limited to 0 to
    // 1.
    pos[i] += target - cb.Min()[i];
  }
  SetContentPosition(pos);
}

void ScrollRect::OnDisable() {
  _dragging = false;
  Velocity = Vec2(0);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { Velocity = Vec2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* view = ViewRect();
  if (!view || !Content || !IsActiveAndEnabled()) return;
  // From the press, so the content stays under the finger past the drag threshold.
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, e.PressPosition, e.PressEventCamera, _pointerStart))
    return;
  _contentStart = Content->AnchoredPosition();
  _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!_dragging || !IsActiveAndEnabled()) return;
  RectTransform* view = ViewRect();
  Vec2 local;
  if (!view || !RectTransformUtility::ScreenPointToLocalPointInRectangle(view, e.Position, e.PressEventCamera, local))
    return;
  // Computed from the start of the drag and not from the last frame, so the resistance below is
  // not applied to its own result.
  Vec2 pos = _contentStart + (local - _pointerStart);
  Vec2 off = CalculateOffset(pos - Content->AnchoredPosition());
  pos += off;
  if (Movement == MovementType::Elastic) {
    UiRect vr = view->Rect();
    // The position is at the edge by now, and part of the overshoot is given back: pulled 100 too
    // far in a view 400 wide, off is -100 and the content ends about 48 past the edge.
    if (off.x != 0) pos.x -= Rubber(off.x, vr.Width);
    if (off.y != 0) pos.y -= Rubber(off.y, vr.Height);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!IsActiveAndEnabled() || !Content) return;
  Vec2 d = e.ScrollDelta;
  // A wheel turned up shows what is above: the content moves down.
  if (Horizontal && !Vertical && std::fabs(d.y) > std::fabs(d.x)) d = {d.y, 0};
  Vec2 pos = Content->AnchoredPosition() + Vec2(d.x, -d.y) * ScrollSensitivity;
  // In Elastic mode the wheel may overshoot; LateUpdate then springs the content back.
  if (Movement == MovementType::Clamped) pos += CalculateOffset(pos - Content->AnchoredPosition());
  SetContentPosition(pos);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = Content.Get();
  if (!c) return;
  float dt = Time::UnscaledDeltaTime();
  Vec2 offset = CalculateOffset(Vec2(0));
  Vec2 pos = c->AnchoredPosition();
  if (!_dragging && dt > 0 && (offset != Vec2(0) || Velocity != Vec2(0))) {
    for (int i = 0; i < 2; ++i) {
      // Outside the edges the spring replaces inertia on that axis and starts from the velocity
      // the content already has.
      if (Movement == MovementType::Elastic && offset[i] != 0) {
        float v = Velocity[i];
        pos[i] = SmoothDamp(pos[i], pos[i] + offset[i], v, Elasticity, dt);
        if (std::fabs(v) < 1) v = 0;
        Velocity[i] = v;
      } else if (Inertia) {
        // The rate is the share of speed left after one second, whatever the frame rate: 0.25
        // leaves half after half a second.
        Velocity[i] *= std::pow(DecelerationRate, dt);
        if (std::fabs(Velocity[i]) < 1) Velocity[i] = 0;
        pos[i] += Velocity[i] * dt;
      } else {
        Velocity[i] = 0;
      }
    }
    if (Movement == MovementType::Clamped) pos += CalculateOffset(pos - c->AnchoredPosition());
    SetContentPosition(pos);
  }
  if (_dragging && Inertia && dt > 0 && _hasPrev) {
    Vec2 v = (c->AnchoredPosition() - _prevPosition) / dt;
    // Blending evens out jumpy pointer moves: a frame of 0.02 seconds counts for a fifth, one of
    // 0.1 or more replaces the old velocity.
    Velocity = glm::mix(Velocity, v, std::min(1.f, dt * 10));
  }
  // Stored outside drags too, so the first frame of a drag is measured from the frame just before
  // it.
  _prevPosition = c->AnchoredPosition();
  _hasPrev = true;
}

}  // namespace eng
