/*
 * Translates ad modes to text and back through one table, so a new mode needs a row here to be
 * known in either direction.
 */
#include "engine/ads/AdNetworkSettings.h"

namespace eng {
namespace {
constexpr struct {
  AdNetworkMode Mode;
  const char* Text;
} kModes[] = {{AdNetworkMode::Watch, "watch"},
              {AdNetworkMode::CloseEarly, "close-early"},
              {AdNetworkMode::Fail, "fail"},
              {AdNetworkMode::NoFill, "nofill"},
              {AdNetworkMode::NoInit, "noinit"}};
}  // namespace

std::optional<AdNetworkMode> AdNetworkModeFromText(std::string_view text) {
  // The match is exact and case-sensitive.
  for (auto& m : kModes)
    if (text == m.Text) return m.Mode;
  return std::nullopt;
}

const char* AdNetworkModeText(AdNetworkMode mode) {
  for (auto& m : kModes)
    if (m.Mode == mode) return m.Text;
  // A mode without a row reads as the default mode.
  return "watch";
}

}  // namespace eng
