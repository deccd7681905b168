/*
 * Keeps process-wide settings in one file-local struct behind static accessors. Most calls just
 * read or write a field; the data path is the exception, worked out on first use and then kept.
 * Nothing here locks the struct.
 */
#include "engine/core/Application.h"

#include <SDL.h>

#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {
namespace {
// Application state: settings the game makes once and the engine reads.
struct AppState {
  std::string DataPath;
  int TargetFps = -1;
  bool MultiTouch = true;
  bool Quit = false;
  bool Playing = false;
  bool Headless = false;
};
AppState g;
}  // namespace

// Chosen at compile time; a build matching none of the tests, the browser one included, reports
// LinuxPlayer.
RuntimePlatform Application::Platform() {
#if defined(__ANDROID__)
  return RuntimePlatform::Android;
#elif defined(__APPLE__)
  return RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
  return RuntimePlatform::WindowsPlayer;
#else
  return RuntimePlatform::LinuxPlayer;
#endif
}

bool Application::IsMobilePlatform() {
  auto p = Platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

bool Application::IsPlaying() { return g.Playing; }
void Application::SetPlaying(bool playing) { g.Playing = playing; }

const std::string& Application::PersistentDataPath() {
  if (g.DataPath.empty()) {
    if (char* p = SDL_GetPrefPath("DuckBrawl", "DuckBrawl")) {
      g.DataPath = p;
      // SDL allocates the returned string and the caller must free it. The loop after this drops
      // trailing slashes, so "/data/app/" becomes "/data/app", while a bare "/" stays.
      SDL_free(p);
      while (g.DataPath.size() > 1 && g.DataPath.back() == '/') g.DataPath.pop_back();
    } else {
      g.DataPath = ".";
    }
  }
  return g.DataPath;
}

void Application::SetPersistentDataPath(const std::string& dir) {
  std::error_code ec;
  // The error_code overload keeps a failure from throwing; the path is stored either way.
  std::filesystem::create_directories(dir, ec);
  g.DataPath = dir;
}

void Application::FlushPersistentData() {
#ifdef __EMSCRIPTEN__
  // The page's script coalesces flushes that overlap (web/shell.js).
  MAIN_THREAD_ASYNC_EM_ASM({
    if (Module["flushStore"]) Module["flushStore"]();
  });
#endif
}

int Application::TargetFrameRate() { return g.TargetFps; }
void Application::SetTargetFrameRate(int fps) { g.TargetFps = fps; }
bool Application::MultiTouchEnabled() { return g.MultiTouch; }
void Application::SetMultiTouchEnabled(bool enabled) { g.MultiTouch = enabled; }
bool Application::IsHeadless() { return g.Headless; }
void Application::SetHeadless(bool headless) { g.Headless = headless; }
// Only raises a flag, which stays up until ResetQuit.
void Application::Quit() { g.Quit = true; }
bool Application::QuitRequested() { return g.Quit; }
void Application::ResetQuit() { g.Quit = false; }

}  // namespace eng
