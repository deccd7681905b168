// "--autoplay": a built-in player plays the game through the screen and the
// joystick (game/autoplay). "--autoplay-runs N": chapter runs before it
// stops (default 0: until the process's time is up), with the home chores
// (rescue task, weapon and character levels) before each further run.
// "--autoplay-skill novice|casual|good": fights like a person of that skill
// (default: the plain bot). "--autoplay-videos never|sometimes|always":
// whether it revives by video (default always).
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
  AddGlobalFlag("--autoplay-skill", true, "[--autoplay-skill novice|casual|good]");
  AddGlobalFlag("--autoplay-videos", true, "[--autoplay-videos never|sometimes|always]");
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
    if (o.Has("--autoplay-skill")) {
      const std::string v = o.Value("--autoplay-skill", "");
      auto skill = game::BotSkill::Named(v);
      if (!skill || v == "bot") {
        std::fprintf(stderr, "--autoplay-skill takes novice, casual or good, not '%s'\n", v.c_str());
        return false;
      }
      game::AutoPlayer::S_Skill = *skill;
    }
    if (o.Has("--autoplay-videos")) {
      const std::string v = o.Value("--autoplay-videos", "");
      auto policy = game::AutoPlayer::VideosNamed(v);
      if (!policy) {
        std::fprintf(stderr, "--autoplay-videos takes never, sometimes or always, not '%s'\n", v.c_str());
        return false;
      }
      game::AutoPlayer::S_Videos = *policy;
    }
    if (o.Has("--autoplay")) game::AutoPlayer::Begin();
    return true;
  });
  return true;
}();

}  // namespace
}  // namespace app
