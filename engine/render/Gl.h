#pragma once
// The GL entry points: epoxy's loader on the desktop, the GLES 3.0 headers
// (WebGL 2) in the browser, where there is nothing to load.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace eng {
// True on a desktop GL context, false on GLES (phones, WebGL 2).
inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl() != 0;
#endif
}
}  // namespace eng
