#pragma once
// How the ad network behaves: the viewer it simulates, its delays and its
// fill rate. Builds set these in their settings; `--ads MODE` overrides the
// mode for people and tests.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

enum class AdNetworkMode {
  Watch,       // the video plays to the end and pays
  CloseEarly,  // the viewer closes the video halfway: no reward
  Fail,        // every play fails
  NoFill,      // loads never fill
  NoInit,      // initialisation fails
};

std::optional<AdNetworkMode> AdNetworkModeFromText(std::string_view text);  // "watch", "close-early", ...
const char* AdNetworkModeText(AdNetworkMode mode);

struct AdNetworkSettings {
  AdNetworkMode Mode = AdNetworkMode::Watch;
  float InitDelay = 1.0f;      // seconds until the init answer
  float LoadDelay = 2.0f;      // seconds a load takes
  float FillRate = 1.0f;       // chance that a load fills, 0..1
  float VideoSeconds = 15.0f;  // length of a rewarded video
  float EndCardSeconds = 2.0f; // the end card stays this long unless closed
  std::string CreativePath = "Ads/HouseAd";  // template of the video overlay
};

}  // namespace eng
