#pragma once
// Draws every frame from the main loop's drawing step:
//   1. shadow map of the first shadow-casting directional light
//   2. cameras with a target RenderTexture, by Depth
//   3. screen cameras, by Depth (a camera's Rect picks its part of the window)
//   4. OverlayEvent: the UI draws here, default framebuffer bound
//   5. a requested screenshot (PNG of the finished frame), then the swap
// Mesh renderers are batched per mesh and texture and drawn instanced; all
// particles of a camera go in one instanced draw.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"

namespace eng {

struct RenderStats {
  int DrawCalls = 0;    // every glDraw* of the frame, shadow pass included
  int Instances = 0;    // mesh instances drawn (all passes)
  int Particles = 0;    // particles drawn
  int Cameras = 0;      // cameras rendered
  int64_t Triangles = 0;
};

class Renderer {
 public:
  // Called by Window::Open once the context is current; false on a GL error.
  static bool Init();
  static void Shutdown();
  // A GL context exists and the renderer is ready.
  static bool HasContext();
  // Bumped whenever a context is created; GL names of older ones are stale.
  static uint64_t ContextGeneration();

  // One frame (hooked to the engine's drawing step while a window is open).
  static void RenderFrame();

  // Raised after the 3D cameras, before the screenshot and the swap, with the
  // default framebuffer bound, the viewport at the full drawable size, depth
  // test off and blending off. Handlers restore any GL state they change
  // except the bound program, buffers and textures.
  static Event<>& OverlayEvent();

  // Writes the next finished frame (after the overlay) to a PNG file.
  static void RequestScreenshot(const std::string& pngPath);
  // The current back buffer as RGBA, top row first (after RenderFrame).
  static std::vector<uint8_t> ReadScreenPixels(int& width, int& height);
  static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaTopFirst);

  static const RenderStats& LastStats();

  static void SetShadowsEnabled(bool enabled);
  static bool ShadowsEnabled();
  static void SetShadowMapSize(int size);  // default 2048
};

}  // namespace eng
