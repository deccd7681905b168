/*
 * Interpolates between the two keys around a time with cubic Hermite weights; the keys must be
 * sorted by time, and an empty curve gives 0.
 */
#include "engine/ui/KeyCurve.h"

#include <cmath>

namespace eng {

float KeyCurve::Evaluate(float t) const {
  if (Keys.empty()) return 0;
  if (std::isnan(t) || t <= Keys.front().Time) return Keys.front().Value;
  if (t >= Keys.back().Time) return Keys.back().Value;
  size_t i = 1;
  while (i < Keys.size() && Keys[i].Time < t) ++i;
  const CurveKey& a = Keys[i - 1];
  const CurveKey& b = Keys[i];
  float dt = b.Time - a.Time;
  if (dt <= 0) return b.Value;
  float s = (t - a.Time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time, so dt scales them to the segment. Linear(0, 0, 2, 10) at
  // 1 gives 1.25 + 5 - 1.25 = 5.
  return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

KeyCurve KeyCurve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  KeyCurve c;
  c.Keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
  return c;
}

}  // namespace eng
