#pragma once
// A calendar date and time to the millisecond, in UTC or in the device's
// local zone. Stored as milliseconds since 1970-01-01 00:00:00 of its own
// kind, so a local value's fields read as the wall clock shows them.
#include <cstdint>
#include <string>

namespace game {

enum class DateTimeKind { Utc, Local };

class DateTime {
 public:
  DateTime() = default;
  static DateTime FromUnixMs(int64_t ms, DateTimeKind kind = DateTimeKind::Utc) { return DateTime(ms, kind); }
  static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0, DateTimeKind kind = DateTimeKind::Utc);
  // The device's clock (see DeviceClock.h).
  static DateTime UtcNow();

  int64_t UnixMs() const { return _ms; }
  DateTimeKind Kind() const { return _kind; }
  int Year() const;
  int Month() const;  // 1-12
  int Day() const;    // 1-31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday

  DateTime AddMilliseconds(int64_t ms) const { return DateTime(_ms + ms, _kind); }
  DateTime AddSeconds(int64_t s) const { return DateTime(_ms + s * 1000, _kind); }
  // The same instant in the device's time zone (a local value stays as it is).
  DateTime ToLocalTime() const;
  // "2024-01-01 00:00:00.500"
  std::string ToString() const;

  bool operator==(const DateTime& o) const { return _ms == o._ms && _kind == o._kind; }

 private:
  DateTime(int64_t ms, DateTimeKind kind) : _ms(ms), _kind(kind) {}
  struct Civil {
    int Year, Month, Day;
  };
  Civil Date() const;
  int64_t MsOfDay() const;

  int64_t _ms = 0;
  DateTimeKind _kind = DateTimeKind::Utc;
};

}  // namespace game
