#pragma once
// An axis-aligned rectangle in UI units: X, Y is the lower-left corner, y up.
#include "engine/core/MathTypes.h"

namespace eng {

struct UiRect {
  float X = 0, Y = 0, Width = 0, Height = 0;
  Vec2 Min() const { return {X, Y}; }
  Vec2 Max() const { return {X + Width, Y + Height}; }
  Vec2 Size() const { return {Width, Height}; }
  Vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= X && p.y >= Y && p.x <= X + Width && p.y <= Y + Height; }
  bool operator==(const UiRect& o) const { return X == o.X && Y == o.Y && Width == o.Width && Height == o.Height; }
};

}  // namespace eng
