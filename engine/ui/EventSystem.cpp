/*
 * Translates SDL events and injected calls into handler calls on UI objects. HandleSdlEvent
 * converts window or finger coordinates to points of the game area and passes them to the Inject
 * calls, which keep one record per pointer id in shared static state. Down finds the press and
 * drag targets, move updates hover and advances the drag, and up sends release, click, drop and
 * end of drag in that order. Text and keys go to the selected object instead. Targets are held as
 * Ref and read again after handlers run, since a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

// Event system state: live pointers, the selection, SDL finger ids.
struct EsState {
  std::map<int, PointerEventData> Pointers;
  Ref<GameObject> Selected;
  int DragThreshold = 10;
  bool Enabled = true;
  std::map<int64_t, int> FingerIds;
  Vec2 MousePos{0};
};
EsState& S() {
  static EsState s;
  return s;
}

// Creates the record on first use. Map nodes stay put, so the reference survives other pointers
// coming and going, until this id is erased or Reset clears the map.
PointerEventData& Data(int id) {
  auto& d = S().Pointers[id];
  d.PointerId = id;
  return d;
}

bool Contains(const std::vector<Ref<GameObject>>& v, GameObject* go) {
  for (auto& r : v)
    if (r.Get() == go) return true;
  return false;
}

// Builds the chain from the target up to its root and compares it with the previous one. Exits run
// deepest first, enters root first, and shared ancestors hear nothing: going from child B of A to
// child C of A exits B and enters C. A null target exits everything.
void EnterExit(PointerEventData& d, GameObject* target) {
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = target ? target->GetTransform() : nullptr; t; t = t->Parent()) chain.emplace_back(t->GetGameObject());
  // Works on a copy, so the loops keep a stable list whatever a handler does to the record.
  auto old = d.Hovered;
  for (auto& r : old)
    if (GameObject* go = r.Get(); go && !Contains(chain, go))
      events::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (GameObject* go = it->Get(); go && !Contains(old, go))
      events::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
  d.Hovered = std::move(chain);
  d.PointerEnter = Ref<GameObject>(target);
}

// Stores the topmost hit and its canvas camera in the record before any handler sees it. With no
// hit, both are cleared and the result is null.
GameObject* Hit(PointerEventData& d) {
  auto hits = EventSystem::RaycastAll(d.Position);
  d.CurrentRaycast = hits.empty() ? RaycastResult{} : hits[0];
  d.EnterEventCamera = d.CurrentRaycast.OnCanvas ? d.CurrentRaycast.OnCanvas->EventCamera() : nullptr;
  return d.CurrentRaycast.Go.Get();
}

void ProcessDrag(PointerEventData& d) {
  GameObject* drag = d.PointerDrag.Get();
  if (!drag || !d.IsDown) return;
  if (!d.Dragging) {
    Vec2 m = d.Position - d.PressPosition;
    float t = static_cast<float>(S().DragThreshold);
    // Squared lengths are compared, which avoids a root: with the threshold at 10, a move of (6,
    // 8) gives 100 >= 100 and starts the drag.
    if (!d.UseDragThreshold || glm::dot(m, m) >= t * t) {
      events::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      d.Dragging = true;
    }
  }
  if (!d.Dragging) return;
  // Once the drag belongs to another object, the pressed one gets its up event here. Clearing
  // PointerPress keeps InjectPointerUp from sending a second one.
  if (d.PointerPress.Get() != d.PointerDrag.Get()) {
    if (GameObject* press = d.PointerPress.Get())
      events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    d.EligibleForClick = false;
    d.PointerPress.Reset();
    d.RawPointerPress.Reset();
  }
  // Read again, because the begin-drag or up handler may have destroyed the dragged object.
  if (GameObject* dr = d.PointerDrag.Get())
    events::Execute<IDragHandler>(dr, [&](IDragHandler& h) { h.OnDrag(d); });
}

}  // namespace

int EventSystem::PixelDragThreshold() { return S().DragThreshold; }
void EventSystem::SetPixelDragThreshold(int p) { S().DragThreshold = std::max(0, p); }
bool EventSystem::IsEnabled() { return S().Enabled; }
void EventSystem::SetEnabled(bool e) { S().Enabled = e; }

// Sends no exit, up or deselect events. The threshold, the enabled flag and the last mouse
// position are kept.
void EventSystem::Reset() {
  S().Pointers.clear();
  S().Selected.Reset();
  S().FingerIds.clear();
}

// The result points into the map, so it must not be kept past the release of a touch or a Reset.
PointerEventData* EventSystem::GetPointer(int id) {
  auto it = S().Pointers.find(id);
  return it == S().Pointers.end() ? nullptr : &it->second;
}

GameObject* EventSystem::CurrentSelectedGameObject() { return S().Selected.Get(); }

// The new selection is stored before the handlers run, so one that asks for the current selection
// already gets it. Selecting the same object again sends nothing.
void EventSystem::SetSelectedGameObject(GameObject* go) {
  GameObject* old = S().Selected.Get();
  if (old == go) return;
  S().Selected = Ref<GameObject>(go);
  if (old) events::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  if (go) events::Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) { return UiSystem::Raycast(screen); }

// Raycasts afresh at the last known position instead of using the hover chain, so UI that moved
// under a resting pointer is noticed.
bool EventSystem::IsPointerOverGameObject(int id) {
  for (auto& [pid, d] : S().Pointers)
    if ((id == -2 || pid == id) && !RaycastAll(d.Position).empty()) return true;
  return false;
}

void EventSystem::InjectPointerDown(int id, Vec2 screen) {
  if (!S().Enabled) return;
  PointerEventData& d = Data(id);
  d.Position = screen;
  d.Delta = Vec2(0);
  d.PressPosition = screen;
  d.EligibleForClick = true;
  d.UseDragThreshold = true;
  d.Dragging = false;
  d.Used = false;
  d.IsDown = true;
  GameObject* cur = Hit(d);
  d.PressRaycast = d.CurrentRaycast;
  d.PressEventCamera = d.EnterEventCamera;
  EnterExit(d, cur);
  // Pressing somewhere else gives up the selection.
  if (GameObject* sel = S().Selected.Get(); sel && events::GetEventHandler<ISelectHandler>(cur) != sel)
    SetSelectedGameObject(nullptr);
  // The down handler may destroy the hit object, so it is held by Ref across the call.
  Ref<GameObject> curRef(cur);
  GameObject* press = events::ExecuteHierarchy<IPointerDownHandler>(cur, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  cur = curRef.Get();
  // An object that handles clicks but not downs still becomes the press target this way.
  if (!press) press = events::GetEventHandler<IPointerClickHandler>(cur);
  double now = Time::RealtimeSinceStartup();
  if (press == d.PointerPress.Get() && now - d.ClickTime < 0.3) ++d.ClickCount;
  else d.ClickCount = 1;
  d.ClickTime = now;
  d.PointerPress = Ref<GameObject>(press);
  d.RawPointerPress = Ref<GameObject>(cur);
  // Looked up separately from the press target, so the two may differ; ProcessDrag checks for
  // that.
  d.PointerDrag = Ref<GameObject>(events::GetEventHandler<IDragHandler>(cur));
  // Runs before any movement, with UseDragThreshold already true: a handler that clears it makes
  // the drag start at the next move.
  if (GameObject* drag = d.PointerDrag.Get())
    events::Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::InjectPointerMove(int id, Vec2 screen) {
  if (!S().Enabled) return;
  PointerEventData& d = Data(id);
  // Must come before Position is overwritten, as it needs the previous point.
  d.Delta = screen - d.Position;
  d.Position = screen;
  GameObject* cur = Hit(d);
  // A finger that is not down hovers nothing.
  if (id == C_MousePointerId || d.IsDown) EnterExit(d, cur);
  ProcessDrag(d);
}

void EventSystem::InjectPointerUp(int id, Vec2 screen) {
  if (!S().Enabled) return;
  PointerEventData& d = Data(id);
  d.Delta = screen - d.Position;
  d.Position = screen;
  // A release at a new point counts as one last move, so the drag reaches its final position
  // before it ends.
  if (glm::dot(d.Delta, d.Delta) > 0) ProcessDrag(d);
  GameObject* cur = Hit(d);
  Ref<GameObject> curRef(cur);
  if (GameObject* press = d.PointerPress.Get())
    events::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  cur = curRef.Get();
  GameObject* upHandler = events::GetEventHandler<IPointerClickHandler>(cur);
  // A click needs the release to resolve to the very object that was pressed, and no drag may have
  // revoked it.
  if (GameObject* press = d.PointerPress.Get(); press && press == upHandler && d.EligibleForClick)
    events::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  cur = curRef.Get();
  // The drop comes before the end of the drag, while PointerDrag and Dragging are still set for
  // the drop handler to read.
  if (d.PointerDrag.Get() && d.Dragging) {
    events::ExecuteHierarchy<IDropHandler>(cur, [&](IDropHandler& h) { h.OnDrop(d); });
    if (GameObject* drag = d.PointerDrag.Get())
      events::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  d.EligibleForClick = false;
  d.PointerPress.Reset();
  d.RawPointerPress.Reset();
  d.PointerDrag.Reset();
  d.Dragging = false;
  d.IsDown = false;
  // A lifted finger no longer exists: it leaves all it hovered and its record goes, after which d
  // must not be used. The mouse keeps its record and hover.
  if (id != C_MousePointerId) {
    EnterExit(d, nullptr);
    S().Pointers.erase(id);
  }
}

// Borrows the mouse record. ScrollDelta is non-zero only while the handlers run.
void EventSystem::InjectScroll(Vec2 screen, Vec2 delta) {
  if (!S().Enabled) return;
  PointerEventData& d = Data(C_MousePointerId);
  d.Position = screen;
  d.ScrollDelta = delta;
  GameObject* cur = Hit(d);
  events::ExecuteHierarchy<IScrollHandler>(cur, [&](IScrollHandler& h) { h.OnScroll(d); });
  d.ScrollDelta = Vec2(0);
}

// Moves are evenly spaced and end on the release point: from (0, 0) to (40, 0) in 4 steps they
// land on 10, 20, 30 and 40. With no steps it is a plain press and release.
void EventSystem::InjectTap(int id, Vec2 down, Vec2 up, int steps) {
  InjectPointerDown(id, down);
  for (int i = 1; i <= steps; ++i)
    InjectPointerMove(id, down + (up - down) * (static_cast<float>(i) / static_cast<float>(std::max(1, steps))));
  InjectPointerUp(id, up);
}

// Text is dropped when nothing is selected. The enabled flag is not consulted here, nor for
// editing and keys.
void EventSystem::InjectText(const std::string& utf8) {
  if (GameObject* sel = S().Selected.Get())
    events::Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::InjectTextEditing(const std::string& composition) {
  if (GameObject* sel = S().Selected.Get())
    events::Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnTextEditing(composition); });
}

void EventSystem::InjectKey(int key) {
  if (GameObject* sel = S().Selected.Get())
    events::Execute<ITextInputHandler>(sel, [&](ITextInputHandler& h) { h.OnKey(key); });
}

namespace {
// Window points (origin top-left) to drawable pixels (origin bottom-left).
Vec2 DrawablePixel(float x, float y) {
  // Sizes are at least 1 so that an empty window cannot divide by zero. With an 800x600 window and
  // a 1600x1200 drawable, (100, 50) becomes (200, 1100).
  float ww = static_cast<float>(std::max(1, Window::Width())), wh = static_cast<float>(std::max(1, Window::Height()));
  float dw = static_cast<float>(std::max(1, Window::DrawableWidth())), dh = static_cast<float>(std::max(1, Window::DrawableHeight()));
  return {x * dw / ww, dh - y * dh / wh};
}
// A press in the bars beside the game hits nothing; moves and releases keep
// to the area's edge so a drag that strays there still ends.
std::optional<Vec2> PressAt(Vec2 drawable) { return Window::Area().Hit(drawable); }
Vec2 MoveTo(Vec2 drawable) { return Window::Area().Clamp(drawable); }
Vec2 FromWindow(int x, int y) { return DrawablePixel(static_cast<float>(x), static_cast<float>(y)); }
// SDL reports fingers as fractions of the window, so they are scaled to window points first and
// then share the mouse's conversion.
Vec2 FromFinger(float x, float y) {
  return DrawablePixel(std::clamp(x, 0.f, 1.f) * static_cast<float>(std::max(1, Window::Width())),
                       std::clamp(y, 0.f, 1.f) * static_cast<float>(std::max(1, Window::Height())));
}
}  // namespace

void EventSystem::HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also makes mouse events out of touches. Skipping those keeps one finger from acting as
      // two pointers.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        if (auto p = PressAt(FromWindow(e.button.x, e.button.y))) InjectPointerDown(C_MousePointerId, S().MousePos = *p);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        InjectPointerUp(C_MousePointerId, S().MousePos = MoveTo(FromWindow(e.button.x, e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        InjectPointerMove(C_MousePointerId, S().MousePos = MoveTo(FromWindow(e.motion.x, e.motion.y)));
      break;
    case SDL_MOUSEWHEEL:
      // The scroll is aimed at the last mouse point kept from button and motion events.
      if (e.wheel.which != SDL_TOUCH_MOUSEID)
        InjectScroll(S().MousePos, {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      Vec2 drawable = FromFinger(e.tfinger.x, e.tfinger.y);
      Vec2 p = MoveTo(drawable);
      auto& ids = S().FingerIds;
      auto it = ids.find(static_cast<int64_t>(e.tfinger.fingerId));
      if (e.type == SDL_FINGERDOWN) {
        if (it != ids.end()) break;
        if (!Application::MultiTouchEnabled() && !ids.empty()) break;  // one finger at a time
        // Tests the unclamped point, since p has already been pulled inside the area. A finger
        // rejected here gets no id, so its later moves and release are ignored too.
        if (!PressAt(drawable)) break;
        // Takes the lowest free id: with 0 and 2 in use, the next is 1. Ids start at 0 and so
        // never meet the mouse's -1.
        int id = 0;
        while (std::any_of(ids.begin(), ids.end(), [&](auto& kv) { return kv.second == id; })) ++id;
        ids[static_cast<int64_t>(e.tfinger.fingerId)] = id;
        InjectPointerDown(id, p);
      } else if (it != ids.end()) {
        int id = it->second;
        if (e.type == SDL_FINGERMOTION) InjectPointerMove(id, p);
        else {
          // Erased before the handlers run, so the id is already free; the copy in id outlives the
          // iterator.
          ids.erase(it);
          InjectPointerUp(id, p);
        }
      }
      break;
    }
    case SDL_TEXTINPUT:
      InjectText(e.text.text);
      break;
    case SDL_TEXTEDITING:
      InjectTextEditing(e.edit.text);
      break;
    case SDL_KEYDOWN:
      InjectKey(static_cast<int>(e.key.keysym.sym));
      break;
    default:
      break;
  }
}

}  // namespace eng
