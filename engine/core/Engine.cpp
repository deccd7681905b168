#include "engine/core/Engine.h"

#include <SDL.h>

#include <chrono>
#include <thread>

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
  double Accumulator = 0;
  std::chrono::steady_clock::time_point LastFrame;
  bool FirstFrame = true;
  bool Paused = false;
  Event<const SDL_Event&> SdlEvent;
  Event<> BeginFrame, Render, EndOfFrame, ShutdownE;
  Event<float> FixedStep;
};
EngineState& E() {
  static EngineState e;
  return e;
}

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
  if (e.Initialised) return true;
  e.Options = o;
  Application::SetHeadless(o.Headless);
  Application::ResetQuit();
  if (!o.DataDir.empty()) Application::SetPersistentDataPath(o.DataDir);
  if (!o.LogFile.empty() && !Log::SetFile(o.LogFile)) Log::Error("cannot open log file " + o.LogFile);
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
    dt = e.Options.FixedFrameTime;
  } else if (e.FirstFrame) {
    int fps = Application::TargetFrameRate();
    dt = fps > 0 ? 1.f / static_cast<float>(fps) : 1.f / 60.f;
  } else {
    dt = std::chrono::duration<float>(now - e.LastFrame).count();
  }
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
  int fps = Application::TargetFrameRate();
  if (!Deterministic() && !Application::IsHeadless() && fps > 0) {
    auto target = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(target);
  }
}

void Engine::Run(uint64_t maxFrames, double maxSeconds) {
  uint64_t start = Time::FrameCount();
  double t0 = Time::RealtimeSinceStartup();
  while (!Application::QuitRequested()) {
    Step();
    if (maxFrames > 0 && Time::FrameCount() - start >= maxFrames) break;
    if (maxSeconds > 0 && Time::RealtimeSinceStartup() - t0 >= maxSeconds) break;
  }
}

Event<const SDL_Event&>& Engine::SdlEventHook() { return E().SdlEvent; }
Event<>& Engine::BeginFrameHook() { return E().BeginFrame; }
Event<float>& Engine::FixedStepHook() { return E().FixedStep; }
Event<>& Engine::RenderHook() { return E().Render; }
Event<>& Engine::EndOfFrameHook() { return E().EndOfFrame; }
Event<>& Engine::ShutdownHook() { return E().ShutdownE; }

void Engine::SendApplicationPause(bool paused) {
  E().Paused = paused;
  World::SendApplicationPause(paused);
}
void Engine::SendApplicationFocus(bool focused) { World::SendApplicationFocus(focused); }

}  // namespace eng
