#pragma once
// Frame time as the game reads it. The main loop (World/Engine) writes it.
#include <cstdint>

namespace eng {

class Time {
 public:
  static float DeltaTime();          // scaled, this frame
  static float UnscaledDeltaTime();  // real, this frame
  static double TimeSinceStart();    // scaled time since start
  static double UnscaledTime();      // unscaled time since start (frame start)
  static double RealtimeSinceStartup();
  static uint64_t FrameCount();
  static float TimeScale();
  static void SetTimeScale(float scale);  // 0 pauses scaled time
  static float FixedDeltaTime();          // 0.02
  static float MaximumDeltaTime();        // cap on one frame's scaled step

  // Called by the main loop.
  static void BeginFrame(float unscaledDt);
  static void Reset();
};

}  // namespace eng
