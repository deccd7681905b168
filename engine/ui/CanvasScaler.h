#pragma once
// Scales a root canvas: constant pixels, or to a reference resolution,
// matching the width (0), the height (1) or a blend in between.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {

class TypeInfo;

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

class CanvasScaler : public Component {
 public:
  ScaleMode UiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 ReferenceResolution{1080, 1920};
  float MatchWidthOrHeight = 0;
  float ScaleFactor = 1;  // ConstantPixelSize

  static void Reflect(TypeInfo& t);
  // Remembers the last answer and what it came from: every rectangle under
  // the canvas asks, many times a frame, with the same screen.
  float ComputeScaleFactor(Vec2 screen) const;

 private:
  float Compute(Vec2 screen) const;
  struct Inputs {
    ScaleMode Mode;
    Vec2 Reference, Screen;
    float Match, Factor;
  };
  mutable Inputs _lastIn{};
  mutable float _last = 0;
  mutable bool _hasLast = false;
};

}  // namespace eng
