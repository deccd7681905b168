/*
 * Turns pointer callbacks into gesture events, with the press state held separately by each
 * listener in the DragNext chain. Down opens a gesture, the drag callbacks can only take away its
 * right to click, and Update turns a long press into a hold. Up, click and drag end merely request
 * a reset, which LateUpdate carries out, so handlers running earlier in the frame still see the
 * gesture's state.
 */
#include "game/ui/UIEventListener.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

DB_REGISTER_COMPONENT(UIEventListener);

void UIEventListener::Reflect(eng::TypeInfo& t) {
  t.Field("DragNext", &UIEventListener::DragNext).Field("BindCanvasScaler", &UIEventListener::BindCanvasScaler);
}

// Calls f on this listener first, then along DragNext, for at most 64 calls. Two listeners linked
// to each other would get 32 calls each.
template <class F>
void UIEventListener::ForChain(F&& f) {
  int guard = 0;  // a chain that loops back stops after a while
  for (UIEventListener* l = this; l && guard < 64; l = l->DragNext.Get(), ++guard) f(*l);
}

// Converts by the axis the scaler matches: with a reference width of 1080 on a 540 pixel wide
// screen, 20 pixels become 40 units. For a match value between 0 and 1 the pixels are returned
// unchanged.
float UIEventListener::ChangeScreenValueToWnd(float v) const {
  eng::CanvasScaler* s = BindCanvasScaler.Get();
  if (!s) return v;
  eng::Vec2 screen = eng::Canvas::ScreenSize();
  if (s->MatchWidthOrHeight == 0) return v * s->ReferenceResolution.x / screen.x;
  if (s->MatchWidthOrHeight == 1) return v * s->ReferenceResolution.y / screen.y;
  return v;
}

// Only ever clears _canClick, so moving back to the start does not restore the click. The screen
// test adds a limit of about 34.6 pixels, the square root of 1200.
void UIEventListener::CheckTravel(const eng::PointerEventData& e, bool screenTest) {
  eng::Vec2 d = e.Position - _downPosition;
  float dist = glm::length(d);
  if (ChangeScreenValueToWnd(dist) > _clickAreaValue) _canClick = false;
  if (screenTest && glm::dot(d, d) > 1200) _canClick = false;
}

void UIEventListener::Down(eng::PointerEventData& e) {
  _isDown = true;
  _isHold = false;
  _canClick = true;
  _downTimestamp = eng::Time::RealtimeSinceStartup();
  _downPosition = e.Position;
  // Hold events pass on this copy taken at the press, not the pointer's current position.
  _holdPointerEventData = e;
  // A new press cancels a reset still pending from the previous one, which would otherwise wipe it
  // in LateUpdate.
  _needClearInputStatus = false;
  OnDownEvent.Invoke(e);
}

void UIEventListener::Up(eng::PointerEventData& e) {
  if (_isHold) OnHoldEndEvent.Invoke(_holdPointerEventData);
  OnUpEvent.Invoke(e);
  _needClearInputStatus = true;
}

void UIEventListener::OnPointerDown(eng::PointerEventData& e) {
  ForChain([&](UIEventListener& l) { l.Down(e); });
}
void UIEventListener::OnPointerUp(eng::PointerEventData& e) {
  ForChain([&](UIEventListener& l) { l.Up(e); });
}
// Unlike down and up, a click is not forwarded along the chain.
void UIEventListener::OnPointerClick(eng::PointerEventData& e) {
  if (_canClick) OnClickEvent.Invoke(e);
  _needClearInputStatus = true;
}
void UIEventListener::OnPointerEnter(eng::PointerEventData& e) {
  ForChain([&](UIEventListener& l) { l.OnPointerEnterEvent.Invoke(e); });
}
void UIEventListener::OnPointerExit(eng::PointerEventData& e) {
  ForChain([&](UIEventListener& l) { l.OnPointerExitEvent.Invoke(e); });
}
void UIEventListener::OnBeginDrag(eng::PointerEventData& e) {
  ForChain([&](UIEventListener& l) {
    l.CheckTravel(e, true);
    l.OnDragStartEvent.Invoke(e);
  });
}
void UIEventListener::OnDrag(eng::PointerEventData& e) {
  ForChain([&](UIEventListener& l) {
    l.CheckTravel(e, true);
    l.OnDragEvent.Invoke(e);
  });
}
void UIEventListener::OnEndDrag(eng::PointerEventData& e) {
  ForChain([&](UIEventListener& l) {
    l.CheckTravel(e, false);
    l.OnDragEndEvent.Invoke(e);
    l._needClearInputStatus = true;
  });
}
void UIEventListener::OnDrop(eng::PointerEventData& e) { OnDropEvent.Invoke(e); }

bool UIEventListener::ClearInputStatus() {
  bool was = _isDown;
  _needClearInputStatus = true;
  return was;
}

void UIEventListener::Update() {
  if (!_isDown || _needClearInputStatus) return;
  // OnHoldStartEvent fires alone on the frame the hold begins; OnHoldEvent follows from the next
  // Update on.
  if (_isHold) {
    OnHoldEvent.Invoke(_holdPointerEventData);
  } else if (eng::Time::RealtimeSinceStartup() - _downTimestamp >= _holdTimeValue) {
    _isHold = true;
    _canClick = false;
    OnHoldStartEvent.Invoke(_holdPointerEventData);
  }
}

void UIEventListener::LateUpdate() {
  if (!_needClearInputStatus) return;
  _needClearInputStatus = false;
  _isDown = _isHold = _canClick = false;
  _downTimestamp = 0;
  _holdPointerEventData = eng::PointerEventData{};
  _downPosition = eng::Vec2(0);
}

}  // namespace game
