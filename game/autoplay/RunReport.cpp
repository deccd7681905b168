/*
 * Formats a finished run as one JSON line; snprintf cuts anything beyond 255 characters instead of
 * writing past the buffer.
 */
#include "game/autoplay/RunReport.h"

#include <cstdio>

namespace game {

std::string RunReport::Line() const {
  char buf[256];
  std::snprintf(buf, sizeof buf,
                R"({"run":{"chapter":%d,"won":%s,"level":%d,"levels":%d,"kills":%d,"coins":%d,"seconds":%.1f}})",
                Chapter, Won ? "true" : "false", Level, Levels, Kills, Coins, Seconds);
  return buf;
}

}  // namespace game
