#pragma once
// A surface the UI below it is drawn on. A root canvas (no canvas above it)
// covers the screen: as an overlay in screen pixels, or in front of a camera.
// Canvases below a root canvas draw inline with it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {

class Camera;
class CanvasScaler;
class RectTransform;
class TypeInfo;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  RenderMode Mode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> WorldCamera;   // ScreenSpaceCamera: the camera it stands in front of
  float PlaneDistance = 100;
  int SortingOrder = 0;      // root canvases draw in this order, then hierarchy order

  static void Reflect(TypeInfo& t);
  void OnEnable() override;
  void OnDisable() override;

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // Screen pixels per canvas unit (the scaler's factor for a root canvas).
  float ScaleFactor();
  // The camera events and projections of this canvas use (none for overlays).
  Camera* EventCamera();
  // The render mode that counts (a nested canvas follows its root).
  RenderMode EffectiveMode();
  // Size of the root canvas in canvas units.
  Vec2 CanvasSize();
  // Places a root canvas over the screen (or in front of its camera).
  void UpdateRootPose();
  // Projection of world points of this canvas to screen pixels.
  Mat4 ViewProjection();

  static const std::vector<Canvas*>& AllEnabled();
  // The screen the UI lays out against (the render window's layout size).
  static Vec2 ScreenSize();

 private:
  // The scaler and rectangle on this canvas's object, looked up again only
  // when the object's components change: every screen-to-UI conversion asks.
  void FindParts();
  int _listIndex = -1;
  uint64_t _partsStamp = 0;
  CanvasScaler* _scaler = nullptr;
  RectTransform* _rect = nullptr;
};

}  // namespace eng
