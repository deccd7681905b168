/*
 * Records each request, then passes web addresses to SDL unless the run is headless.
 */
#include "engine/device/ExternalUrl.h"

#include <SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
std::string g_last;
int g_count = 0;
}  // namespace

bool ExternalUrl::Open(const std::string& url) {
  g_last = url;
  g_count++;
  // The prefix must match at position 0 and in lower case. Checking before the headless test means
  // a bad address is logged there too.
  if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
    Log::Error("ExternalUrl: not a web address: " + url);
    return false;
  }
  if (Application::IsHeadless()) return false;
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Error(std::string("ExternalUrl: ") + SDL_GetError());
    return false;
  }
  return true;
}

const std::string& ExternalUrl::LastRequested() { return g_last; }
int ExternalUrl::RequestCount() { return g_count; }

}  // namespace eng
