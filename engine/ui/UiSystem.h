#pragma once
// UI state: the draw list of every root canvas, laid out top-down each
// frame, the raycast that the event system asks, and the hooks into the
// engine's loop (platform events, drawing, shutdown).
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiLayoutMemo.h"
#include "engine/ui/UiRect.h"

namespace eng {

class Graphic;
class Canvas;
class Camera;
class RectTransform;

// A graphic to draw, with what its element took in from above.
struct UiDrawItem : UiInherited {
  Graphic* G = nullptr;
};

class UiSystem {
 public:
  // Hooks the UI into the engine once (done by the first canvas).
  static void Ensure();
  // Lays out every root canvas and rebuilds the draw list: again only
  // what changed since the last pass (marked on the transforms), the rest
  // copied from the last draw list.
  static void Layout();
  // The next pass lays out everything as if for the first time.
  static void ForgetLayout();
  static const std::vector<UiDrawItem>& DrawList();
  static std::vector<RaycastResult> Raycast(Vec2 screen);
  // Whether the subtree of a draw item may be interacted with.
  static bool IsInteractable(const GameObject* go);

  // A world point of a canvas to screen pixels.
  static Vec2 WorldToScreen(Canvas* canvas, Vec3 world);
  // The point of rt's plane under a screen point (cam absent: overlay).
  static bool ScreenToWorldOnPlane(RectTransform* rt, Vec2 screen, Camera* cam, Vec3& world);
};

// The usual conversions between screen points and UI rectangles.
class RectTransformUtility {
 public:
  static bool ScreenPointToLocalPointInRectangle(RectTransform* rt, Vec2 screen, Camera* cam, Vec2& local);
  static bool ScreenPointToWorldPointInRectangle(RectTransform* rt, Vec2 screen, Camera* cam, Vec3& world);
  static bool RectangleContainsScreenPoint(RectTransform* rt, Vec2 screen, Camera* cam);
  // cam absent: the point is already in screen pixels (overlay).
  static Vec2 WorldToScreenPoint(Camera* cam, Vec3 world);
};

}  // namespace eng
