/*
 * Owns the single SDL window and its GL context and ties them to the engine's event, render and
 * shutdown hooks. Open brings up video, window, context and renderer in that order and subscribes
 * the hooks last; Close undoes this and also cleans up after an Open that stopped halfway.
 * Everything lives in one static state reached through W(). With no window open, the size queries
 * answer from the configured screen size.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include "engine/render/Gl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {

// Window state: the SDL window and context, the configured screen size and
// the engine hooks subscribed while the window is open.
struct WindowState {
  SDL_Window* Handle = nullptr;
  SDL_GLContext Context = nullptr;
  // Set only when Open itself started SDL video, so that Close leaves a subsystem started
  // elsewhere running.
  bool VideoStarted = false;
  bool Fullscreen = false;
  bool PortraitArea = true;
  int ScreenW = 540;
  int ScreenH = 960;
  // The drawable's area, read once a frame (and again after a resize).
  GameArea Area;
  uint64_t AreaFrame = 0;
  bool AreaValid = false;
  Subscription EventSub, RenderSub, ShutdownSub;
  Event<int, int> Resized;
};
WindowState& W() {
  static WindowState w;
  return w;
}

void OnSdlEvent(const SDL_Event& ev) {
  auto& w = W();
  if (!w.Handle) return;
  // Key repeats are ignored; otherwise holding F11 would keep switching back and forth.
  if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F11 && ev.key.repeat == 0) {
    Window::ToggleFullscreen();
  } else if (ev.type == SDL_WINDOWEVENT &&
             (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)) {
    // The cached area is dropped before the handlers run, so one that calls Area() gets the new
    // size. SDL can send both event kinds for one resize, so handlers may run twice with the same
    // size.
    w.AreaValid = false;
    w.Resized.Invoke(Window::DrawableWidth(), Window::DrawableHeight());
  }
}

}  // namespace

bool Window::Open(const WindowOptions& o) {
  auto& w = W();
  // A second Open succeeds without applying the new options.
  if (w.Handle) return true;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      Log::Error(std::string("video init failed: ") + SDL_GetError());
      return false;
    }
    w.VideoStarted = true;
  }
  // SDL reads these attributes when the window and context are created, so they have to be set
  // first; the reset clears values left from earlier use.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.Resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.Hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Each side falls back on its own: a Width of 0 with a Height of 720 opens 540x720.
  int width = o.Width > 0 ? o.Width : 540, height = o.Height > 0 ? o.Height : 960;
  w.Handle = SDL_CreateWindow(o.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w.Handle) {
    Log::Error(std::string("cannot open the window: ") + SDL_GetError());
    Close();
    return false;
  }
  w.Context = SDL_GL_CreateContext(w.Handle);
  if (!w.Context) {
    // Phones (and some drivers) only offer GLES 3.0; the shaders fit both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    w.Context = SDL_GL_CreateContext(w.Handle);
  }
  if (!w.Context) {
    Log::Error(std::string("cannot create a GL context: ") + SDL_GetError());
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(w.Handle, w.Context);
  // A hidden window does not wait for the display's refresh, even with VSync on.
  SDL_GL_SetSwapInterval(o.VSync && !o.Hidden ? 1 : 0);
  w.Fullscreen = o.Fullscreen;
  w.PortraitArea = o.PortraitArea;
  w.AreaValid = false;
  w.ScreenW = width;
  w.ScreenH = height;
  // The context exists by now, so after a failed Init, Close still calls Renderer::Shutdown.
  if (!Renderer::Init()) {
    Close();
    return false;
  }
  // Subscribed only after everything has succeeded, so no frame is drawn and no event handled on a
  // half-open window.
  w.EventSub = Engine::SdlEventHook().Subscribe(OnSdlEvent);
  w.RenderSub = Engine::RenderHook().Subscribe([] { Renderer::RenderFrame(); });
  w.ShutdownSub = Engine::ShutdownHook().Subscribe([] { Window::Close(); });
  Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

// The hooks go first so that no frame starts during teardown, and the renderer shuts down while
// its context still exists. Each step checks its own handle, which makes a repeated call or one
// after a partial Open harmless. The configured size and the Resized subscribers are kept.
void Window::Close() {
  auto& w = W();
  w.EventSub.Reset();
  w.RenderSub.Reset();
  w.ShutdownSub.Reset();
  if (w.Context) {
    Renderer::Shutdown();
    SDL_GL_DeleteContext(w.Context);
    w.Context = nullptr;
  }
  if (w.Handle) {
    SDL_DestroyWindow(w.Handle);
    w.Handle = nullptr;
  }
  if (w.VideoStarted) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    w.VideoStarted = false;
  }
}

bool Window::IsOpen() { return W().Handle != nullptr; }

int Window::Width() {
  int x = W().ScreenW, y = W().ScreenH;
  if (W().Handle) SDL_GetWindowSize(W().Handle, &x, &y);
  return x;
}
int Window::Height() {
  int x = W().ScreenW, y = W().ScreenH;
  if (W().Handle) SDL_GetWindowSize(W().Handle, &x, &y);
  return y;
}
// Counts pixels where Width counts screen units: on a display scaled by 2, a 540-unit window can
// report 1080 here.
int Window::DrawableWidth() {
  int x = W().ScreenW, y = W().ScreenH;
  if (W().Handle) SDL_GL_GetDrawableSize(W().Handle, &x, &y);
  return x;
}
int Window::DrawableHeight() {
  int x = W().ScreenW, y = W().ScreenH;
  if (W().Handle) SDL_GL_GetDrawableSize(W().Handle, &x, &y);
  return y;
}
GameArea Window::Area() {
  auto& w = W();
  if (!w.Handle) return {0, 0, w.ScreenW, w.ScreenH};
  const uint64_t frame = Time::FrameCount();
  // All callers within a frame share one result. A resize or fullscreen switch in mid-frame clears
  // AreaValid, and the next call measures again.
  if (w.AreaValid && w.AreaFrame == frame) return w.Area;
  w.Area = w.PortraitArea ? GameArea::Fit(DrawableWidth(), DrawableHeight())
                          : GameArea{0, 0, DrawableWidth(), DrawableHeight()};
  w.AreaFrame = frame;
  w.AreaValid = true;
  return w.Area;
}
int Window::ScreenWidth() { return Area().Width; }
int Window::ScreenHeight() { return Area().Height; }
void Window::SetScreenSize(int width, int height) {
  // A size with either side zero or negative is ignored as a whole. With no window, a valid size
  // becomes what Area() reports; with one, SDL is asked to resize it.
  if (width <= 0 || height <= 0) return;
  W().ScreenW = width;
  W().ScreenH = height;
  W().AreaValid = false;
  if (W().Handle) SDL_SetWindowSize(W().Handle, width, height);
}

bool Window::IsFullscreen() { return W().Fullscreen; }
void Window::SetFullscreen(bool fullscreen) {
  auto& w = W();
  w.Fullscreen = fullscreen;
  w.AreaValid = false;
  // Without a window only the flag changes, and the next Open overwrites it from its options.
  if (!w.Handle) return;
  if (SDL_SetWindowFullscreen(w.Handle, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    Log::Error(std::string("fullscreen switch failed: ") + SDL_GetError());
  // Handlers hear of the switch at once, before any resize event SDL queues for it is handled.
  w.Resized.Invoke(DrawableWidth(), DrawableHeight());
}
void Window::ToggleFullscreen() { SetFullscreen(!W().Fullscreen); }
void Window::SetTitle(const std::string& title) {
  if (W().Handle) SDL_SetWindowTitle(W().Handle, title.c_str());
}

// The event belongs to the static state, not the SDL window, so handlers may subscribe before Open
// and stay subscribed after Close.
Event<int, int>& Window::ResizedEvent() { return W().Resized; }
SDL_Window* Window::Handle() { return W().Handle; }
void Window::SwapBuffers() {
  if (W().Handle) SDL_GL_SwapWindow(W().Handle);
}

}  // namespace eng
