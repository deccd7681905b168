#pragma once
// What a network clock reading must be to be believed. No true reading is
// earlier than the day this build was made, and none lies beyond the build's
// life (C_YearsAfterBuild); anything else is a forged, broken or misread reply.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class NetTimeSanity {
 public:
  static constexpr int64_t C_YearsAfterBuild = 20;

  // The build's date (seconds since 1970 UTC): the source's last commit, or
  // SOURCE_DATE_EPOCH when the build sets it.
  static int64_t BuildUnixSec();
  static int64_t LatestUnixSec();
  // Why a reading (seconds since 1970 UTC) cannot be true; absent when it can.
  static std::optional<std::string> Refusal(int64_t unixSec);
};

}  // namespace game
