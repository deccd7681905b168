/*
 * Accepts a reading from the build's date up to the end of its life, both ends included, and
 * otherwise returns the reason as text for the log.
 */
#include "game/nettime/NetTimeSanity.h"

#ifndef DB_BUILD_UNIX
#error "DB_BUILD_UNIX (the build's date) comes from the build"
#endif

namespace game {

int64_t NetTimeSanity::BuildUnixSec() { return static_cast<int64_t>(DB_BUILD_UNIX); }

// Each year counts as 365.2425 days, so 20 years add 631139040 seconds.
int64_t NetTimeSanity::LatestUnixSec() { return BuildUnixSec() + C_YearsAfterBuild * 31556952; }

std::optional<std::string> NetTimeSanity::Refusal(int64_t unixSec) {
  if (unixSec < BuildUnixSec())
    return "a time before this build was made (" + std::to_string(unixSec) + " < " + std::to_string(BuildUnixSec()) + ")";
  if (unixSec > LatestUnixSec())
    return "a time past this build's life (" + std::to_string(unixSec) + " > " + std::to_string(LatestUnixSec()) + ")";
  return std::nullopt;
}

}  // namespace game
