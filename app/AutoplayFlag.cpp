// "--autoplay": a built-in player plays the game through the screen and the
// joystick (game/autoplay). "--autoplay-runs N": chapter runs before it
// stops (default 0: until the process's time is up), with the home chores
// (rescue task, weapon and character levels) before each further run.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppOptions.h"
#include "game/autoplay/AutoPlayer.h"

namespace app {
namespace {

const bool S_AutoplayFlagRegistered = [] {
  AddGlobalFlag("--autoplay", false, "[--autoplay]");
  AddGlobalFlag("--autoplay-runs", true, "[--autoplay-runs N]");
  AddStartup(20, [](const AppOptions& o) {
    if (o.Has("--autoplay-runs")) {
      const std::string v = o.Value("--autoplay-runs", "0");
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 0) {
        std::fprintf(stderr, "--autoplay-runs takes a count (0: no limit), not '%s'\n", v.c_str());
        return false;
      }
      game::AutoPlayer::S_MaxRuns = static_cast<int>(n);
    }
    if (o.Has("--autoplay")) game::AutoPlayer::Begin();
    return true;
  });
  return true;
}();

}  // namespace
}  // namespace app
