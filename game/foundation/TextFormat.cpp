/*
 * Splits a count of seconds into hours, minutes and seconds by integer division, as text or as
 * three numbers.
 */
#include "game/foundation/TextFormat.h"

#include <cstdio>

namespace game {

std::string SecondsToStr(int seconds) {
  // Zero seconds gives an empty string, and 3605 gives the hour and second parts with no minutes
  // between.
  std::string out;
  int h = seconds / 3600;
  if (h != 0) out += std::to_string(h) + "小时";
  seconds %= 3600;
  int m = seconds / 60;
  if (m != 0) out += std::to_string(m) + "分钟";
  int s = seconds % 60;
  if (s != 0) out += std::to_string(s) + "秒";
  return out;
}

std::string SecondsToNumStr(int seconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600, (seconds % 3600) / 60, seconds % 3600 % 60);
  return buf;
}

void SecondsToHMS(int seconds, int& h, int& m, int& s) {
  h = seconds / 3600;
  m = (seconds % 3600) / 60;
  s = seconds - m * 60 - h * 3600;
}

}  // namespace game
