// "--autoplay-identity NAME,ID": what the autoplayer enters into the
// real-name form. The value is personal data: no message repeats it.
#include <cstdio>

#include "app/AppOptions.h"
#include "game/autoplay/RealNameFormPlayer.h"
#include "game/compliance/IdentityMemory.h"

namespace app {
namespace {

bool TakeIdentity(const AppOptions& o) {
  if (!o.Has("--autoplay-identity")) return true;
  if (!o.Has("--autoplay")) {
    std::fprintf(stderr, "duckbrawl: --autoplay-identity is for the autoplayer: add --autoplay\n");
    return false;
  }
  game::IdentityMemory::Hold();
  if (!game::RealNameFormPlayer::SetIdentity(o.Value("--autoplay-identity"))) {
    std::fprintf(stderr, "duckbrawl: --autoplay-identity takes NAME,ID: a name, one comma, an id number\n");
    return false;
  }
  return true;
}

const bool S_AutoplayIdentityFlagRegistered = [] {
  AddGlobalFlag("--autoplay-identity", true,
                "[--autoplay-identity NAME,ID] (what --autoplay enters into the real-name form)");
  // Before the autoplayer starts (20).
  AddStartup(19, TakeIdentity);
  return true;
}();

}  // namespace
}  // namespace app
