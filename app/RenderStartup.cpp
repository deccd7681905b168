// Opens the game window (or, headless with --screenshot, a hidden offscreen
// one) before the first frame, and writes --screenshot FILE: the frame
// numbered --frames N, or the last one drawn when no frame count is given.
#include <cstdint>

#include "app/AppOptions.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace app {
namespace {

// Screenshot bookkeeping for this run.
struct ShotState {
  std::string Path;
  uint64_t AtFrame = 0;
  uint64_t Frames = 0;
  bool Written = false;
  eng::Subscription Sub;
};
ShotState& S() {
  static ShotState s;
  return s;
}

bool OpenWindow(const AppOptions& o) {
  bool wantWindow = !o.Headless || !o.Screenshot.empty();
  if (!wantWindow) return true;
  eng::WindowOptions w;
  w.Hidden = o.Headless;
  if (!eng::Window::Open(w)) {
    eng::Log::Error(o.Headless ? "cannot make an offscreen GL context for the screenshot" : "cannot open the game window");
    return false;
  }
  auto& s = S();
  s = {};
  s.Path = o.Screenshot;
  s.AtFrame = o.Frames;
  if (!s.Path.empty() && s.AtFrame > 0) {
    // The frame loop counts from here; the last frame of the run is shot.
    s.Sub = eng::Engine::BeginFrameHook().Subscribe([] {
      auto& st = S();
      if (++st.Frames == st.AtFrame) {
        eng::Renderer::RequestScreenshot(st.Path);
        st.Written = true;
      }
    });
  }
  return true;
}

void Finish(const AppOptions& o) {
  auto& s = S();
  s.Sub.Reset();
  if (!s.Path.empty() && !s.Written && eng::Renderer::HasContext()) {
    // No frame count: draw the final state once more and keep that.
    eng::Renderer::RequestScreenshot(s.Path);
    eng::Renderer::RenderFrame();
    s.Written = true;
  }
}

const bool S_RenderStartupRegistered = [] {
  AddStartup(10, OpenWindow);
  AddShutdown(Finish);
  return true;
}();

}  // namespace
}  // namespace app
