/*
 * Fits a centred portrait area into a drawable and maps drawable pixels into it, either rejecting
 * or clamping those outside.
 */
#include "engine/core/GameArea.h"

#include <algorithm>

namespace eng {

GameArea GameArea::Fit(int w, int h) {
  // A zero-sized drawable still gives an area of at least 1 by 1.
  w = std::max(1, w);
  h = std::max(1, h);
  GameArea a{0, 0, w, h};
  // Wider than 9:16 when w * 16 > h * 9 (integers: no rounding at exactly 9:16).
  if (static_cast<long long>(w) * C_AspectHeight > static_cast<long long>(h) * C_AspectWidth) {
    // For 1920x1080 the width is 607 (607.5 cut down) and X is 656, leaving bars of 656 and 657.
    a.Width = std::max(1, static_cast<int>(static_cast<long long>(h) * C_AspectWidth / C_AspectHeight));
    a.X = (w - a.Width) / 2;
  }
  return a;
}

std::optional<Vec2> GameArea::Hit(Vec2 p) const {
  Vec2 local{p.x - static_cast<float>(X), p.y - static_cast<float>(Y)};
  // The far edges are exclusive here, whereas Clamp can return exactly Width or Height.
  if (local.x < 0 || local.y < 0 || local.x >= static_cast<float>(Width) || local.y >= static_cast<float>(Height))
    return std::nullopt;
  return local;
}

Vec2 GameArea::Clamp(Vec2 p) const {
  return {std::clamp(p.x - static_cast<float>(X), 0.f, static_cast<float>(Width)),
          std::clamp(p.y - static_cast<float>(Y), 0.f, static_cast<float>(Height))};
}

}  // namespace eng
