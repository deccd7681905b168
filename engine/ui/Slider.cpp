/*
 * Turns a number in a range into anchor positions for two rectangles, and pointer positions back
 * into that number. Presses and drags both go through FromPointer, SetNormalizedValue and
 * SetValue, which clamps, moves the anchors and then notifies. The state is held in _value;
 * UpdateVisuals derives the anchors from it and does not read them back.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace eng {

DB_REGISTER_COMPONENT(Slider);

void Slider::Reflect(TypeInfo& t) {
  t.Field("FillRect", &Slider::FillRect)
      .Field("HandleRect", &Slider::HandleRect)
      .Enum("Direction", &Slider::Direction, {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}})
      .Field("MinValue", &Slider::MinValue)
      .Field("MaxValue", &Slider::MaxValue)
      .Field("WholeNumbers", &Slider::WholeNumbers)
      .Field("Interactable", &Slider::Interactable)
      .Field("Value", &Slider::_value);
}

// Reflection binds _value directly, not through SetValue, so a loaded number is clamped here,
// without an event.
void Slider::Awake() { _value = Clamp(_value); }
void Slider::OnEnable() { UpdateVisuals(); }

// Accepts MinValue above MaxValue by sorting the two first, since std::clamp needs lo <= hi. NaN
// and infinities become lo.
float Slider::Clamp(float v) const {
  float lo = std::min(MinValue, MaxValue), hi = std::max(MinValue, MaxValue);
  v = std::clamp(std::isfinite(v) ? v : lo, lo, hi);
  return WholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  if (std::fabs(MaxValue - MinValue) < 1e-9f) return 0;
  // A reversed range works too: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
  return std::clamp((_value - MinValue) / (MaxValue - MinValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) { SetValue(MinValue + (MaxValue - MinValue) * std::clamp(n, 0.f, 1.f)); }

void Slider::SetValueWithoutNotify(float v) {
  _value = Clamp(v);
  UpdateVisuals();
}

void Slider::SetValue(float v) {
  float old = _value;
  SetValueWithoutNotify(v);
  // Compares clamped values, so dragging on past an end does not repeat the event.
  if (old != _value) OnValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  bool reverse = Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom;
  int axis = (Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft) ? 0 : 1;
  if (RectTransform* f = FillRect.Get()) {
    Vec2 mn(0), mx(1);
    // At n = 0.25 a reversed fill spans 0.75 to 1, and the handle sits at 0.75.
    if (reverse) mn[axis] = 1 - n;
    else mx[axis] = n;
    f->SetAnchors(mn, mx);
  }
  if (RectTransform* h = HandleRect.Get()) {
    Vec2 mn(0), mx(1);
    mn[axis] = mx[axis] = reverse ? 1 - n : n;
    h->SetAnchors(mn, mx);
  }
}

void Slider::FromPointer(PointerEventData& e) {
  // The fill's parent is measured, not the fill, whose own size changes with the value.
  RectTransform* f = FillRect.Get();
  RectTransform* area = f ? f->ParentRect() : nullptr;
  if (!area) area = GetComponent<RectTransform>();
  Vec2 local;
  if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.Position, e.PressEventCamera, local))
    return;
  UiRect r = area->Rect();
  int axis = (Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft) ? 0 : 1;
  float size = r.Size()[axis];
  if (size <= 0) return;
  float n = (local[axis] - r.Min()[axis]) / size;
  if (Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (Interactable && UiSystem::IsInteractable(GetGameObject())) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (Interactable && UiSystem::IsInteractable(GetGameObject())) FromPointer(e);
}

}  // namespace eng
