/*
 * Computes how many screen pixels one canvas unit takes. ComputeScaleFactor compares the settings
 * and the screen size with those of the last call and runs Compute only when one differs, so
 * direct edits of the public fields are picked up.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"

namespace eng {

DB_REGISTER_COMPONENT(CanvasScaler);

void CanvasScaler::Reflect(TypeInfo& t) {
  t.Enum("UiScaleMode", &CanvasScaler::UiScaleMode, {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}})
      .Field("ReferenceResolution", &CanvasScaler::ReferenceResolution)
      .Field("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight)
      .Field("ScaleFactor", &CanvasScaler::ScaleFactor);
}

float CanvasScaler::ComputeScaleFactor(Vec2 screen) const {
  const Inputs in{UiScaleMode, ReferenceResolution, screen, MatchWidthOrHeight, ScaleFactor};
  if (_hasLast && math::SameBits(in.Mode, _lastIn.Mode) && math::SameBits(in.Reference, _lastIn.Reference) &&
      math::SameBits(in.Screen, _lastIn.Screen) && math::SameBits(in.Match, _lastIn.Match) &&
      math::SameBits(in.Factor, _lastIn.Factor))
    return _last;
  _last = Compute(screen);
  _lastIn = in;
  _hasLast = true;
  return _last;
}

float CanvasScaler::Compute(Vec2 screen) const {
  if (UiScaleMode == ScaleMode::ConstantPixelSize) return ScaleFactor > 0 ? ScaleFactor : 1.f;
  // Sizes of zero or less have no usable logarithm, so the scale falls back to 1.
  if (ReferenceResolution.x <= 0 || ReferenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.f;
  // Blend in log space so that halfway between width and height is fair to both.
  float m = std::clamp(MatchWidthOrHeight, 0.f, 1.f);
  float lw = std::log2(screen.x / ReferenceResolution.x);
  float lh = std::log2(screen.y / ReferenceResolution.y);
  // With a reference of 1080 by 1920 and a screen of 2160 by 960, lw is 1 and lh is -1; a match of
  // 0.5 gives 2^0 = 1, where averaging the ratios 2 and 0.5 would give 1.25.
  return std::exp2(lw + (lh - lw) * m);
}

}  // namespace eng
