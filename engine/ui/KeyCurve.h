#pragma once
// A curve of keys (time -> value) with tangents, evaluated as cubic Hermite
// segments and held flat before the first and after the last key. Authored
// as {"Keys": [{"Time": 0, "Value": 1, "InTangent": 0, "OutTangent": 0}, ...]}.
#include <tuple>
#include <vector>

#include "engine/core/Json.h"

namespace eng {

struct CurveKey {
  float Time = 0;
  float Value = 0;
  float InTangent = 0;
  float OutTangent = 0;
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(CurveKey, Time), DB_JF(CurveKey, Value), DB_JF(CurveKey, InTangent),
                      DB_JF(CurveKey, OutTangent)};
  }
};

struct KeyCurve {
  std::vector<CurveKey> Keys;  // by time
  static constexpr auto JsonFields() { return std::tuple{DB_JF(KeyCurve, Keys)}; }

  int Length() const { return static_cast<int>(Keys.size()); }
  float Evaluate(float t) const;
  float LastTime() const { return Keys.empty() ? 0.f : Keys.back().Time; }
  static KeyCurve Linear(float t0, float v0, float t1, float v1);
};

}  // namespace eng
