// Opens the game window (or, headless with --screenshot, a hidden offscreen
// one) before the first frame, and writes --screenshot FILE: the frame
// numbered --frames N, or the last one drawn when no frame count is given.
// --window-size WxH opens the window at another size (play tests of desktop
// shapes; the game keeps to a centred 9:16 area of it).
#include <cstdint>
#include <cstdio>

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
  if (std::string size = o.Value("--window-size"); !size.empty()) {
    int width = 0, height = 0;
    char tail = 0;
    if (std::sscanf(size.c_str(), "%dx%d%c", &width, &height, &tail) != 2 || width < 64 || height < 64 ||
        width > 16384 || height > 16384) {
      std::fprintf(stderr, "--window-size takes WIDTHxHEIGHT (64 to 16384 each), not '%s'\n", size.c_str());
      return false;
    }
    w.Width = width;
    w.Height = height;
  }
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
  AddGlobalFlag("--window-size", true, "[--window-size WxH]");
  AddStartup(10, OpenWindow);
  AddShutdown(Finish);
  return true;
}();

}  // namespace
}  // namespace app
