#pragma once
// The real-name service's answers, read from untrusted text: anything of the
// wrong shape is refused with a short reason (never with the text itself,
// which may echo what was sent).
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Answer of the identity check.
struct AuthReply {
  int code = 0;
  std::string msg;
};

// Answer of the status query; its fields come from the object under "obj".
struct UserInfo {
  struct obj {
    bool authed = false;
    bool forced = false;
    int age = 0;
  };
  int code = 0;  // not filled
  obj info;
};

struct HolidayContent {
  int code = 0;
  bool Is_Legal = false;
};

// Answer of the server-time GET, as local date and time.
struct TimeContent {
  std::tm timer{};
};

// Each answers the reason when the text is not an answer of that kind.
std::optional<std::string> ParseAuthReply(std::string_view text, AuthReply& out);
std::optional<std::string> ParseUserInfo(std::string_view text, UserInfo& out);
std::optional<std::string> ParseHolidayContent(std::string_view text, HolidayContent& out);
// "time": milliseconds since 1970 UTC (decimal text or a whole number),
// turned into the device's local time.
std::optional<std::string> ParseTimeContent(std::string_view text, TimeContent& out);

// Milliseconds since 1970 UTC to local date and time; absent when out of range.
std::optional<std::tm> LocalTimeFromUnixMs(int64_t ms);

}  // namespace game
