#pragma once
// The part of the window the game is shown in. The game is laid out portrait
// (9:16); a window wider than that shows it in the largest centred 9:16
// rectangle that fits, with dark bars beside it, so a landscape desktop
// window never stretches a layout made for a phone. Taller windows keep the
// whole window: layouts already stretch to taller phones.
#include <optional>

#include "engine/core/MathTypes.h"

namespace eng {

struct GameArea {
  static constexpr int C_AspectWidth = 9;
  static constexpr int C_AspectHeight = 16;

  // Bottom-left corner and size in drawable pixels, y up.
  int X = 0, Y = 0;
  int Width = 540, Height = 960;

  // The area for a drawable of this size (the whole of it when it is not
  // wider than 9:16).
  static GameArea Fit(int drawableWidth, int drawableHeight);

  // A drawable pixel (origin bottom-left) as a pixel of the area; nothing
  // when it falls in the bars.
  std::optional<Vec2> Hit(Vec2 drawablePixel) const;
  // The same, kept inside the area: a drag that strays into a bar stays at
  // the edge rather than being lost.
  Vec2 Clamp(Vec2 drawablePixel) const;
};

}  // namespace eng
