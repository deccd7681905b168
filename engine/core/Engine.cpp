/*
 * Runs the program one frame at a time. Init prepares logging, SDL events and the clock, Run or
 * RunThen calls Step until a quit request or a limit ends the loop, and Shutdown tells components
 * of the end before clearing the world. Step carries each frame from measuring time through
 * events, fixed steps and updates to drawing and destroys, calling the core systems directly and
 * reaching other modules through Event hooks. Options, clock, accumulator and hooks sit in one
 * state object that these functions share.
 */
#include "engine/core/Engine.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

namespace eng {
namespace {

// Engine state: options, the loop's clock and accumulator, the hooks.
struct EngineState {
  bool Initialised = false;
  bool SdlStarted = false;
  EngineOptions Options;
  // Scaled seconds not yet used up by fixed steps; the remainder carries over to the next frame.
  double Accumulator = 0;
  std::chrono::steady_clock::time_point LastFrame;
  bool FirstFrame = true;
  bool Paused = false;
  Event<const SDL_Event&> SdlEvent;
  Event<> BeginFrame, Render, EndOfFrame, ShutdownE;
  Event<float> FixedStep;
};
// Built on the first call, so a hook can be subscribed before Init, even from a static
// initialiser. Shutdown clears none of the hooks, so live subscriptions carry over into a later
// Init.
EngineState& E() {
  static EngineState e;
  return e;
}

// Subscribers see the raw event first, before the engine reacts to it with a quit, pause or focus
// notice.
void HandleEvent(const SDL_Event& ev) {
  E().SdlEvent.Invoke(ev);
  switch (ev.type) {
    case SDL_QUIT: Application::Quit(); break;
    case SDL_APP_WILLENTERBACKGROUND: Engine::SendApplicationPause(true); break;
    case SDL_APP_DIDENTERFOREGROUND: Engine::SendApplicationPause(false); break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: Engine::SendApplicationFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::SendApplicationFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: Engine::SendApplicationPause(true); break;
        case SDL_WINDOWEVENT_RESTORED:
          // SDL also reports a restore when a maximised window returns to normal size, so the
          // resume notice goes out only if a pause came before it.
          if (E().Paused) Engine::SendApplicationPause(false);
          break;
        default: break;
      }
      break;
    default: break;
  }
}

}  // namespace

bool Engine::Init(const EngineOptions& o) {
  auto& e = E();
  // A second call succeeds but ignores its options; they change only after Shutdown.
  if (e.Initialised) return true;
  e.Options = o;
  Application::SetHeadless(o.Headless);
  Application::ResetQuit();
  if (!o.DataDir.empty()) Application::SetPersistentDataPath(o.DataDir);
  if (!o.LogFile.empty() && !Log::SetFile(o.LogFile)) Log::Error("cannot open log file " + o.LogFile);
  // If the host has already started SDL events, SdlStarted stays false and Shutdown leaves that
  // subsystem running.
  if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
      return false;
    }
    e.SdlStarted = true;
  }
  if (o.HasSeed) Random::Seed(o.Seed);
  Time::Reset();
  e.Accumulator = 0;
  e.FirstFrame = true;
  e.Initialised = true;
  Application::SetPlaying(true);
  return true;
}

void Engine::Shutdown() {
  auto& e = E();
  if (!e.Initialised) return;
  // Components hear of the end while everything they use is still there.
  World::SendApplicationQuit();
  // Raised while the world still holds its objects, so handlers can release what they took from
  // them; the clears below must stay after it.
  e.ShutdownE.Invoke();
  World::Clear();
  RoutineScheduler::Clear();
  Tweens::Clear();
  Application::SetPlaying(false);
  if (e.SdlStarted) {
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    e.SdlStarted = false;
  }
  e.Initialised = false;
}

bool Engine::IsInitialised() { return E().Initialised; }
const EngineOptions& Engine::Options() { return E().Options; }
bool Engine::Deterministic() { return E().Options.FixedFrameTime > 0; }

void Engine::Step() {
  auto& e = E();
  // 1. time
  float dt;
  auto now = std::chrono::steady_clock::now();
  if (Deterministic()) {
    // The wall clock plays no part here, so every frame gets the same delta however long it really
    // took.
    dt = e.Options.FixedFrameTime;
  } else if (e.FirstFrame) {
    int fps = Application::TargetFrameRate();
    // There is no earlier frame to measure from, so one target frame is assumed: 1/60 s when no
    // rate is set.
    dt = fps > 0 ? 1.f / static_cast<float>(fps) : 1.f / 60.f;
  } else {
    dt = std::chrono::duration<float>(now - e.LastFrame).count();
  }
  // Stamped with the frame's start, so the next delta covers this frame's work and its sleep.
  e.LastFrame = now;
  e.FirstFrame = false;
  Time::BeginFrame(dt);

  // 2. events
  e.BeginFrame.Invoke();
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) HandleEvent(ev);
  // 3. posted work
  MainThreadQueue::Drain();

  // 4. fixed steps
  World::StartPass();
  const float step = Time::FixedDeltaTime();
  e.Accumulator += Time::DeltaTime();
  int steps = 0;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 stays. The small tolerance
  // lets a sum that rounding left just under a whole step still count, and the cap of 16 keeps
  // slow steps from piling up more work each frame.
  while (e.Accumulator >= step - 1e-6 && steps < 16) {
    e.Accumulator -= step;
    ++steps;
    World::FixedUpdatePass();
    e.FixedStep.Invoke(step);
  }
  if (steps == 16) e.Accumulator = 0;  // far behind: drop the backlog

  // 5-8.
  World::UpdatePass();
  RoutineScheduler::Tick();
  Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
  World::LateUpdatePass();
  // 9.
  e.Render.Invoke();
  World::GuiPass();
  // 10-11.
  RoutineScheduler::TickEndOfFrame();
  World::FlushDestroys();
  e.EndOfFrame.Invoke();

  // 12.
#ifndef __EMSCRIPTEN__
  int fps = Application::TargetFrameRate();
  if (!Deterministic() && !Application::IsHeadless() && fps > 0) {
    // The target counts from the frame's start, so work already done shortens the sleep: at 60
    // fps, 10 ms of work leaves about 6.7 ms. A frame that overran does not wait.
    auto target = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(target);
  }
#endif
}

// Limits count from this call, not from Init, and are checked after Step, so at least one frame
// runs unless quit was already requested. Zero means no limit.
void Engine::Run(uint64_t maxFrames, double maxSeconds) {
  uint64_t start = Time::FrameCount();
  double t0 = Time::RealtimeSinceStartup();
  while (!Application::QuitRequested()) {
    Step();
    if (maxFrames > 0 && Time::FrameCount() - start >= maxFrames) break;
    if (maxSeconds > 0 && Time::RealtimeSinceStartup() - t0 >= maxSeconds) break;
  }
}

#ifdef __EMSCRIPTEN__
namespace {
// The browser's loop: one frame per animation frame; in deterministic mode
// frames run back to back for a slice of each one, as the native loop never
// sleeps then.
struct WebLoop {
  uint64_t MaxFrames = 0, Start = 0;
  double MaxSeconds = 0, T0 = 0;
  std::function<void()> Done;
};
WebLoop& L() {
  static WebLoop l;
  return l;
}

bool WebLoopOver() {
  auto& l = L();
  if (Application::QuitRequested()) return true;
  if (l.MaxFrames > 0 && Time::FrameCount() - l.Start >= l.MaxFrames) return true;
  return l.MaxSeconds > 0 && Time::RealtimeSinceStartup() - l.T0 >= l.MaxSeconds;
}

void WebFrame() {
  const double sliceEnd = emscripten_get_now() + 25.0;
  do {
    // Checked before each Step, so a slice stops exactly at the frame limit instead of running on
    // until its time is up.
    if (WebLoopOver()) {
      emscripten_cancel_main_loop();
      // Moved out and called after the loop is cancelled, because done may call RunThen, which
      // stores a new callback and starts a new loop.
      auto done = std::move(L().Done);
      if (done) done();
      return;
    }
    Engine::Step();
  } while (Engine::Deterministic() && emscripten_get_now() < sliceEnd);
}

// A tab sent to the background is a phone app sent to the background: the
// pause notice goes out at once, while the page may still save.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  // The page can change visibility while the engine is shut down, when there is nobody to notify.
  if (!Engine::IsInitialised()) return EM_FALSE;
  if (e->hidden) Engine::SendApplicationPause(true);
  else if (E().Paused) Engine::SendApplicationPause(false);
  return EM_FALSE;
}
}  // namespace
#endif

void Engine::RunThen(uint64_t maxFrames, double maxSeconds, std::function<void()> done) {
#ifdef __EMSCRIPTEN__
  auto& l = L();
  l.MaxFrames = maxFrames;
  l.MaxSeconds = maxSeconds;
  l.Start = Time::FrameCount();
  l.T0 = Time::RealtimeSinceStartup();
  l.Done = std::move(done);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  // A rate of 0 follows the browser's animation frames, and the last 0 makes the call return at
  // once. Emscripten allows one main loop at a time.
  emscripten_set_main_loop(WebFrame, 0, 0);
#else
  Run(maxFrames, maxSeconds);
  if (done) done();
#endif
}

Event<const SDL_Event&>& Engine::SdlEventHook() { return E().SdlEvent; }
Event<>& Engine::BeginFrameHook() { return E().BeginFrame; }
Event<float>& Engine::FixedStepHook() { return E().FixedStep; }
Event<>& Engine::RenderHook() { return E().Render; }
Event<>& Engine::EndOfFrameHook() { return E().EndOfFrame; }
Event<>& Engine::ShutdownHook() { return E().ShutdownE; }

void Engine::SendApplicationPause(bool paused) {
  // Records the last notice so that a later restore or visibility change knows whether a resume is
  // due; Step does not read it, so frames keep running.
  E().Paused = paused;
  World::SendApplicationPause(paused);
}
void Engine::SendApplicationFocus(bool focused) { World::SendApplicationFocus(focused); }

}  // namespace eng
