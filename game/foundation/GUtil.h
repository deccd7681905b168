#pragma once
// Small process-wide helpers: the delayed call, and the build's channel.
#include <functional>
#include <memory>

#include "game/foundation/BuildConfig.h"
#include "game/foundation/ChannelType.h"

namespace game {

class GUtil {
 public:
  static void DelayCall(float delaySec, std::function<void()> handler, bool ignoreTimeScale);

  // The settings, loaded on first use and kept (loaded again once released).
  static std::shared_ptr<BuildConfig> GetBuildConfig();
  static void ReleaseBuildConfig();
  // Loads the settings, maps the channel text, releases the settings.
  static ChannelType GetChannelType();
  static bool IsDyChannel();
};

}  // namespace game
