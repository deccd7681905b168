// --config KEY=VALUE: a build setting overridden for this launch.
#include <cstdio>

#include "app/AppOptions.h"
#include "game/foundation/BuildConfig.h"

namespace app {
namespace {

bool ApplyConfigOverrides(const AppOptions& o) {
  if (auto error = game::BuildConfig::SetOverrides(o.Values("--config"))) {
    std::fprintf(stderr, "duckbrawl: --config: %s\n", error->c_str());
    return false;
  }
  return true;
}

const bool S_ConfigFlagRegistered = [] {
  AddGlobalFlag("--config", true, "[--config KEY=VALUE]... (override a member of \"BuildConfig\")");
  AddStartup(0, ApplyConfigOverrides);
  return true;
}();

}  // namespace
}  // namespace app
