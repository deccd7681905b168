/*
 * Keeps one process-wide clock that BeginFrame advances; the time getters return the same values
 * until its next call. Real time sums the raw steps, while scaled time sums capped and scaled
 * ones.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {

// Time state for the whole process: this frame's steps and the running sums.
struct TimeState {
  float Delta = 0, Unscaled = 0, Scale = 1;
  double Scaled = 0, Real = 0;
  uint64_t Frame = 0;
};
TimeState g;

}  // namespace

float Time::DeltaTime() { return g.Delta; }
float Time::UnscaledDeltaTime() { return g.Unscaled; }
double Time::TimeSinceStart() { return g.Scaled; }
double Time::UnscaledTime() { return g.Real; }
double Time::RealtimeSinceStartup() { return g.Real; }
uint64_t Time::FrameCount() { return g.Frame; }
float Time::TimeScale() { return g.Scale; }
void Time::SetTimeScale(float scale) { g.Scale = std::max(0.f, scale); }
float Time::FixedDeltaTime() { return 0.02f; }
float Time::MaximumDeltaTime() { return 1.f / 3.f; }

void Time::BeginFrame(float unscaledDt) {
  g.Frame++;
  g.Unscaled = unscaledDt;
  g.Real += unscaledDt;
  // The cap comes before the scale: a 0.5 s step at scale 2 gives 1/3 * 2, about 0.67 s, while
  // Real grows by 0.5.
  g.Delta = std::min(unscaledDt, MaximumDeltaTime()) * g.Scale;
  g.Scaled += g.Delta;
}

void Time::Reset() { g = TimeState{}; }

}  // namespace eng
