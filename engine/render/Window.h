#pragma once
// The game's one window and its GL context (SDL2 + OpenGL 3.3 core, shaders in
// the GLES 3.0 subset). Portrait 540x960 by default, resizable, F11 toggles
// fullscreen. With SDL_VIDEODRIVER=offscreen the same code gets an EGL context
// on Mesa's software GL, so tests and tools draw with no display.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameArea.h"

struct SDL_Window;

namespace eng {

struct WindowOptions {
  std::string Title = "Duck Brawl";
  int Width = 540;
  int Height = 960;
  bool Resizable = true;
  bool Fullscreen = false;
  bool Hidden = false;  // offscreen tools and tests
  bool VSync = true;
  // Draw in GameArea::Fit of the window; off for tests that fill a small strip.
  bool PortraitArea = true;
};

class Window {
 public:
  // Opens the window, creates the GL context and starts the renderer. False
  // (with the SDL message logged) when no window or context can be made.
  static bool Open(const WindowOptions& options = {});
  static void Close();
  static bool IsOpen();

  // Logical window size in screen units.
  static int Width();
  static int Height();
  // Pixel size of the GL drawable (differs from Width/Height on high-DPI).
  static int DrawableWidth();
  static int DrawableHeight();
  // Where the game is drawn: with a window open, the part of the drawable
  // GameArea::Fit gives (bars beside it when the window is wider than 9:16);
  // otherwise the whole configured size (540x960 unless SetScreenSize), so
  // headless runs place HUD elements the same way.
  static GameArea Area();
  // The size cameras and UI lay out against: the area's.
  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);

  static bool IsFullscreen();
  static void SetFullscreen(bool fullscreen);
  static void ToggleFullscreen();
  static void SetTitle(const std::string& title);

  // Raised with the new drawable size after a resize or fullscreen switch.
  static Event<int, int>& ResizedEvent();

  static SDL_Window* Handle();
  static void SwapBuffers();
};

}  // namespace eng
