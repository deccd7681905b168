// "--ads MODE": how our ad network behaves in this run (people and tests
// pick a viewer that watches, closes early, or a network that fails).
#include <cstdio>

#include "app/AppOptions.h"
#include "engine/ads/AdNetworkSettings.h"
#include "game/platform/TopOnSdk.h"

namespace app {
namespace {

const bool S_AdsFlagRegistered = [] {
  AddGlobalFlag("--ads", true, "[--ads watch|close-early|fail|nofill|noinit]");
  AddStartup(5, [](const AppOptions& o) {
    std::string mode = o.Value("--ads");
    if (mode.empty()) return true;
    if (!eng::AdNetworkModeFromText(mode)) {
      std::fprintf(stderr, "--ads takes watch, close-early, fail, nofill or noinit, not '%s'\n", mode.c_str());
      return false;
    }
    game::TopOnSdk::S_AdsModeOverride = mode;
    return true;
  });
  return true;
}();

}  // namespace
}  // namespace app
