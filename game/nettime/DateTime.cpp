/*
 * Converts between a millisecond count and calendar fields without keeping any fields: the getters
 * derive them from _ms at each call. Dates pass through day numbers in 400-year cycles of 146097
 * days, with years counted from March so that the leap day comes last. Divisions round down, which
 * keeps times before 1970 correct.
 */
#include "game/nettime/DateTime.h"

#include <cstdio>
#include <ctime>

#include "game/nettime/DeviceClock.h"

namespace game {
namespace {
constexpr int64_t C_MsPerDay = 86400000;

// Rounds toward minus infinity where C++ division rounds toward zero: -1 ms over a day gives day
// -1, not day 0. The divisors used here are positive.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February belong to the previous March-based year. For 1970-01-01 y becomes 1969,
  // era 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives day 0.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             DateTimeKind kind) {
  // Fields are not range-checked. An hour of 24 carries into the next day, but month must be 1 to
  // 12.
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  int64_t ms = days * C_MsPerDay + ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  return DateTime(ms, kind);
}

DateTime DateTime::UtcNow() { return DateTime(DeviceClock::UtcNowMs(), DateTimeKind::Utc); }

DateTime::Civil DateTime::Date() const {
  // Reverses DaysFromCivil. Day 0 becomes 719468, which gives era 4, yoe 369, doy 306 and mp 10,
  // and so January 1 of 1969 + 1.
  int64_t z = FloorDiv(_ms, C_MsPerDay) + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Never negative: a _ms of -1 gives 86399999, the last millisecond of 1969-12-31.
int64_t DateTime::MsOfDay() const { return _ms - FloorDiv(_ms, C_MsPerDay) * C_MsPerDay; }

int DateTime::Year() const { return Date().Year; }
int DateTime::Month() const { return Date().Month; }
int DateTime::Day() const { return Date().Day; }
int DateTime::Hour() const { return static_cast<int>(MsOfDay() / 3600000); }
int DateTime::Minute() const { return static_cast<int>(MsOfDay() / 60000 % 60); }
int DateTime::Second() const { return static_cast<int>(MsOfDay() / 1000 % 60); }
int DateTime::Millisecond() const { return static_cast<int>(MsOfDay() % 1000); }
int DateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday.
  return static_cast<int>((FloorDiv(_ms, C_MsPerDay) % 7 + 7 + 4) % 7);
}

DateTime DateTime::ToLocalTime() const {
  if (_kind == DateTimeKind::Local) return *this;
  std::time_t secs = static_cast<std::time_t>(FloorDiv(_ms, 1000));
  std::tm local{};
  // If the zone lookup fails, the value is marked local but not shifted.
  if (!localtime_r(&secs, &local)) return DateTime(_ms, DateTimeKind::Local);
  // tm_gmtoff is the offset east of UTC in seconds, 28800 for UTC+8. After the shift UnixMs()
  // counts local wall time.
  return DateTime(_ms + static_cast<int64_t>(local.tm_gmtoff) * 1000, DateTimeKind::Local);
}

std::string DateTime::ToString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", Year(), Month(), Day(), Hour(), Minute(), Second(),
                Millisecond());
  return buf;
}

}  // namespace game
