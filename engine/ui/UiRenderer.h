#pragma once
// Draws the UI draw list with GL: every graphic's triangles moved to the
// world, gathered into one vertex buffer, and drawn in batches that share a
// texture and a projection. Graphics that do not overlap on screen may be
// drawn out of order so that, say, a list's sprites (one atlas) and its texts
// (the glyph atlas) make two batches, not two per row; plain colours join
// any batch. Clipping (masks) is done per fragment, so batches are not
// broken by it.
#include <cstdint>

namespace eng {

struct UiDrawStats {
  int Batches = 0;
  int Triangles = 0;
  int Graphics = 0;
};

class UiRenderer {
 public:
  // Builds the frame's vertices (no GL needed) and draws them when a GL
  // context exists.
  static void Draw();
  // Only the CPU side of Draw: meshes, world positions and batches.
  static void BuildFrame();
  static const UiDrawStats& LastStats();
  static void Release();
};

}  // namespace eng
