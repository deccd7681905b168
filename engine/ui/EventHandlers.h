#pragma once
// What a pointer did, and the interfaces components implement to hear it.
// The event system sends each notification to the components of the object
// the pointer is over (or of its nearest parent that handles it).
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {

class Camera;
class Graphic;
class Canvas;

struct RaycastResult {
  Ref<GameObject> Go;
  Graphic* Hit = nullptr;
  Canvas* OnCanvas = nullptr;
  Vec2 ScreenPosition{0};
  int Depth = 0;  // draw order; higher is on top
};

struct PointerEventData {
  int PointerId = -1;       // -1 the mouse, 0.. the touches
  int Button = 0;           // 0 left / touch
  Vec2 Position{0};         // screen pixels, origin bottom-left
  Vec2 Delta{0};
  Vec2 PressPosition{0};
  Vec2 ScrollDelta{0};
  Ref<GameObject> PointerEnter;
  Ref<GameObject> PointerPress;     // the object that got the down
  Ref<GameObject> RawPointerPress;  // what was under the pointer at the down
  Ref<GameObject> PointerDrag;
  std::vector<Ref<GameObject>> Hovered;
  RaycastResult CurrentRaycast;
  RaycastResult PressRaycast;
  Camera* PressEventCamera = nullptr;
  Camera* EnterEventCamera = nullptr;
  bool EligibleForClick = false;
  bool Dragging = false;
  bool UseDragThreshold = true;
  bool IsDown = false;
  double ClickTime = 0;
  int ClickCount = 0;
  bool Used = false;
  void Use() { Used = true; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& e) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& e) = 0;
};
class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
// Keyboard text for the selected object (input fields).
class ITextInputHandler {
 public:
  virtual ~ITextInputHandler() = default;
  virtual void OnTextInput(const std::string& utf8) = 0;
  virtual void OnTextEditing(const std::string& composition) = 0;
  virtual void OnKey(int sdlKeycode) = 0;
};

namespace events {

// Every active, enabled component of go that is an H hears fn.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
  if (!go || go->IsPendingDestroy()) return false;
  std::vector<Ref<Component>> targets;
  for (auto& c : go->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& r : targets)
    if (Component* c = r.Get(); c && !c->IsPendingDestroy()) fn(*dynamic_cast<H*>(c));
  return !targets.empty();
}

template <class H>
bool CanHandle(GameObject* go) {
  if (!go) return false;
  for (auto& c : go->Components())
    if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled() && !c->IsPendingDestroy()) return true;
  return false;
}

// go or its nearest parent that handles H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent())
    if (CanHandle<H>(t->GetGameObject())) return t->GetGameObject();
  return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
  GameObject* h = GetEventHandler<H>(go);
  if (h) Execute<H>(h, fn);
  return h;
}

}  // namespace events
}  // namespace eng
