#pragma once
// The main loop. One frame, in this order (tests pin it):
//   1. time: frame count, unscaled and scaled delta (fixed in deterministic mode)
//   2. platform events (SDL): input, window focus/pause notices, quit
//   3. main-thread queue: work posted from other threads
//   4. fixed steps from the scaled-time accumulator, 0.02 s each: Start for new
//      components, FixedUpdate, then the fixed-step hooks (physics step and
//      contact dispatch)
//   5. Start for new components, then Update
//   6. routines whose wait is over
//   7. delayed calls and tweens (scaled or unscaled time)
//   8. LateUpdate
//   9. drawing (render hooks), then the OnGUI pass
//  10. routines waiting for the end of the frame
//  11. end-of-frame destroys, then scene loads (end-of-frame hooks)
//  12. sleep to the target frame rate (windowed, not deterministic; in the
//      browser its animation frames pace the loop instead)
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Event.h"

union SDL_Event;

namespace eng {

struct EngineOptions {
  bool Headless = false;
  float FixedFrameTime = 0;  // > 0: deterministic mode with this frame time
  uint64_t Seed = 0;         // used when Deterministic
  bool HasSeed = false;
  std::string DataDir;
  std::string AssetsDir;
  std::string LogFile;
};

class Engine {
 public:
  static bool Init(const EngineOptions& options);
  static void Shutdown();
  static bool IsInitialised();
  static const EngineOptions& Options();
  static bool Deterministic();

  // Runs one frame.
  static void Step();
  // Runs frames until quit is asked for, or maxFrames / maxSeconds (> 0) pass.
  static void Run(uint64_t maxFrames = 0, double maxSeconds = 0);
  // Run, then done. In the browser the loop belongs to the page: this returns
  // at once and done runs after the last frame.
  static void RunThen(uint64_t maxFrames, double maxSeconds, std::function<void()> done);

  // Hooks the other engine modules plug into the loop.
  static Event<const SDL_Event&>& SdlEventHook();  // every platform event
  static Event<>& BeginFrameHook();                // before events are pumped
  static Event<float>& FixedStepHook();            // after FixedUpdate, per step
  static Event<>& RenderHook();                    // drawing
  static Event<>& EndOfFrameHook();                // after destroys: scene loads
  static Event<>& ShutdownHook();

  // Sent to every active component; the SDL window events call these.
  static void SendApplicationPause(bool paused);
  static void SendApplicationFocus(bool focused);
  // Shutdown sends OnApplicationQuit to every active component first.
};

}  // namespace eng
