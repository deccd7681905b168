// Any bytes as an answer of the real-name service, read as each of its four
// answers. Nothing may crash, hang or read out of bounds, and an answer that
// reads must hold values the check can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/compliance/RealNameReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::AuthReply auth;
  (void)game::ParseAuthReply(text, auth);
  game::UserInfo info;
  (void)game::ParseUserInfo(text, info);
  game::HolidayContent holiday;
  (void)game::ParseHolidayContent(text, holiday);
  game::TimeContent time;
  if (!game::ParseTimeContent(text, time)) {
    const std::tm& t = time.timer;
    if (t.tm_wday < 0 || t.tm_wday > 6 || t.tm_hour < 0 || t.tm_hour > 23 || t.tm_min < 0 || t.tm_min > 59) std::abort();
  }
  return 0;
}
