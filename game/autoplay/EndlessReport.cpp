/*
 * Formats an endless run's result as one line and reads whole numbers out of screen text.
 */
#include "game/autoplay/EndlessReport.h"

#include <cctype>
#include <cstdio>

namespace game {

std::string EndlessReport::Line() const {
  char buf[160];
  std::snprintf(buf, sizeof buf, R"({"endless":{"wave":%d,"kills":%d,"coins":%d,"seconds":%.1f}})", Wave, Kills,
                Coins, Seconds);
  return buf;
}

int EndlessReport::NumberIn(const std::string& plain) {
  int n = 0;
  bool seen = false;
  for (unsigned char c : plain) {
    if (std::isdigit(c)) {
      seen = true;
      n = n * 10 + (c - '0');
    } else if (seen) {
      // Ends at the first character after the digits: "Wave 12/30" gives 12.
      break;
    }
  }
  return n;
}

}  // namespace game
