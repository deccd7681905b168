#pragma once
// Turns pointer input into UI notifications: a raycast from the top of the
// drawn UI finds the object under the pointer; down, up, click, enter, exit,
// drag and scroll go to the components that handle them. Mouse and touch
// arrive from SDL through the engine's event hook; tests and tools inject
// the same calls directly. A press that turns into a drag of another object
// (a list scrolled by a button's finger) is released and cannot click.
#include <string>
#include <vector>

#include "engine/ui/EventHandlers.h"

union SDL_Event;

namespace eng {

class EventSystem {
 public:
  static constexpr int C_MousePointerId = -1;

  static void InjectPointerDown(int pointerId, Vec2 screen);
  static void InjectPointerMove(int pointerId, Vec2 screen);
  static void InjectPointerUp(int pointerId, Vec2 screen);
  static void InjectScroll(Vec2 screen, Vec2 delta);
  static void InjectText(const std::string& utf8);
  static void InjectTextEditing(const std::string& composition);
  static void InjectKey(int sdlKeycode);
  // Press, move in steps and release, as a finger does.
  static void InjectTap(int pointerId, Vec2 down, Vec2 up, int moveSteps = 4);

  static GameObject* CurrentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* go);

  // Everything under a screen point, top first.
  static std::vector<RaycastResult> RaycastAll(Vec2 screen);
  // Whether the pointer (any when -2) is over an object of the UI.
  static bool IsPointerOverGameObject(int pointerId = -2);
  static PointerEventData* GetPointer(int pointerId);

  static int PixelDragThreshold();
  static void SetPixelDragThreshold(int pixels);
  static bool IsEnabled();
  static void SetEnabled(bool enabled);
  // Drops every pointer and the selection.
  static void Reset();

  static void HandleSdlEvent(const SDL_Event& e);
};

}  // namespace eng
