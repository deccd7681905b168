// "--autoplay": a built-in player plays the game through the screen and the
// joystick (game/autoplay).
#include "app/AppOptions.h"
#include "game/autoplay/AutoPlayer.h"

namespace app {
namespace {

const bool S_Registered = [] {
  AddGlobalFlag("--autoplay", false, "[--autoplay]");
  AddStartup(20, [](const AppOptions& o) {
    if (o.Has("--autoplay")) game::AutoPlayer::Begin();
    return true;
  });
  return true;
}();

}  // namespace
}  // namespace app
