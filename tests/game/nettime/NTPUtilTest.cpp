/*
 * Checks the arithmetic that turns millisecond times and NTP timestamps into Unix seconds and
 * civil dates, and the two parsers that accept or refuse a time reply. Replies are byte arrays and
 * strings handed straight to the parsers. The NTP cases start from one acceptable answer and spoil
 * a single property, so a refusal points at that property.
 */
#include <gtest/gtest.h>

#include "FakeNtpServer.h"
#include "game/nettime/AmazonTimeSycRsp.h"
#include "game/nettime/DateTime.h"
#include "game/nettime/NTPReply.h"
#include "game/nettime/NTPUtil.h"

namespace {

using game::DateTime;
using game::NTPReply;
using game::NTPUtil;

TEST(NTPUtilTest, SecondsRoundHalfToEven) {
  struct Case {
    int64_t Ms;
    int64_t Seconds;
  };
  // Ties go to the even second: 1704067200.5 falls to 1704067200 but 1704067201.5 rises to
  // 1704067202. Negative times keep the rule, so -1.5 gives -2 and -0.5 gives 0. Adding a half and
  // truncating would fail here.
  for (const auto& c : {Case{1704067200500, 1704067200}, Case{1704067201500, 1704067202}, Case{1704067200499, 1704067200},
                        Case{1704067200501, 1704067201}, Case{0, 0}, Case{-1500, -2}, Case{-500, 0}}) {
    EXPECT_EQ(NTPUtil::CaculateTimeStampSec(DateTime::FromUnixMs(c.Ms)), c.Seconds) << c.Ms;
  }
  EXPECT_EQ(NTPUtil::RoundHalfEven(100.4), 100);
  EXPECT_EQ(NTPUtil::RoundHalfEven(100.5), 100);
  EXPECT_EQ(NTPUtil::RoundHalfEven(101.5), 102);
  auto dt = NTPUtil::TimeStampSecToDateTime(1704067200);
  EXPECT_EQ(dt.ToString(), "2024-01-01 00:00:00.000");
  EXPECT_EQ(NTPUtil::CaculateTimeStampSec(dt), 1704067200);
}

TEST(DateTimeTest, CivilFieldsAndWeekdays) {
  struct Case {
    int Y, M, D, H, Min, S, Weekday;
  };
  // Weekdays count from Sunday as 0. 2000 is a leap year and 2100 is not, which tests the century
  // rule. Noon on 1969-12-31 lies before the epoch, so a day number truncated toward zero would
  // land on 1970-01-01.
  for (const auto& c : {Case{1970, 1, 1, 0, 0, 0, 4}, Case{2024, 1, 1, 0, 0, 0, 1}, Case{2000, 2, 29, 23, 59, 59, 2},
                        Case{2024, 3, 1, 20, 30, 5, 5}, Case{1969, 12, 31, 12, 0, 0, 3}, Case{2100, 3, 1, 0, 0, 0, 1}}) {
    auto dt = DateTime::FromCivil(c.Y, c.M, c.D, c.H, c.Min, c.S);
    EXPECT_EQ(dt.Year(), c.Y);
    EXPECT_EQ(dt.Month(), c.M);
    EXPECT_EQ(dt.Day(), c.D);
    EXPECT_EQ(dt.Hour(), c.H);
    EXPECT_EQ(dt.Minute(), c.Min);
    EXPECT_EQ(dt.Second(), c.S);
    EXPECT_EQ(dt.DayOfWeek(), c.Weekday) << dt.ToString();
  }
  EXPECT_EQ(DateTime::FromCivil(2024, 1, 1).UnixMs(), 1704067200000);
}

TEST(NTPReplyTest, TransmitTimeToMilliseconds) {
  // 3913056000 s after 1900 is 2024-01-01 00:00:00 UTC; 2^31 is half a second.
  uint64_t ms = NTPReply::TimestampMs(3913056000u, 0x80000000u);
  EXPECT_EQ(static_cast<int64_t>(ms) - NTPReply::C_Ms1900To1970, 1704067200500);
  // The fraction is just under one second, 999.9999 ms. Rounding it up would give 1000 and carry
  // into the next second.
  EXPECT_EQ(NTPReply::TimestampMs(3913056000u, 0xFFFFFFFFu) % 1000, 999u);  // fraction truncates
  // Seconds past the 2036 wrap read as era 1, not as 1900.
  auto era1 = DateTime::FromUnixMs(static_cast<int64_t>(NTPReply::TimestampMs(1000, 0)) - NTPReply::C_Ms1900To1970);
  // Era 1 begins 2^32 seconds after 1900, in February 2036, and 1000 seconds more stay in that
  // year.
  EXPECT_EQ(era1.Year(), 2036);
}

// Bytes 24 to 31 echo the nonce as the origin time, most significant byte first, and bytes 40 to
// 47 hold the transmit time. The top fraction byte 0x80 is half a second, hence the 500 ms
// expected below.
NTPReply::Packet GoodReply(uint64_t nonce) {
  NTPReply::Packet p{};
  p[0] = 0x24;  // version 4, server
  p[1] = 2;
  for (int i = 0; i < 8; ++i) p[24 + i] = static_cast<uint8_t>(nonce >> (56 - 8 * i));
  p[40] = 0xE9, p[41] = 0x3C, p[42] = 0x7F, p[43] = 0x00;  // 3913056000
  p[44] = 0x80;
  return p;
}

TEST(NTPReplyTest, OnlyAnAnswerToOurRequestCounts) {
  const uint64_t nonce = 0x0123456789ABCDEFull;
  NTPReply::Packet request;
  NTPReply::FillRequest(request, nonce);
  // 0x1B is binary 00 011 011: no leap warning, version 3, client mode. The nonce fills the
  // transmit field, so its lowest byte ends up in byte 47.
  EXPECT_EQ(request[0], 0x1B);
  EXPECT_EQ(request[47], 0xEF);

  auto good = GoodReply(nonce);
  auto ok = NTPReply::Check(good.data(), good.size(), nonce);
  ASSERT_TRUE(ok.Ok) << ok.Error;
  EXPECT_EQ(static_cast<int64_t>(ok.MsSince1900) - NTPReply::C_Ms1900To1970, 1704067200500);
  good[0] = 0x1C;  // version 3 is fine too
  EXPECT_TRUE(NTPReply::Check(good.data(), good.size(), nonce).Ok);

  struct Case {
    const char* Name;
    void (*Spoil)(NTPReply::Packet&);
    size_t Size;
    bool KissOfDeath;
  };
  const Case cases[] = {
      {"wrong origin", [](NTPReply::Packet& p) { p[31] ^= 1; }, 48, false},
      {"client mode", [](NTPReply::Packet& p) { p[0] = 0x23; }, 48, false},
      {"broadcast mode", [](NTPReply::Packet& p) { p[0] = 0x25; }, 48, false},
      {"version 2", [](NTPReply::Packet& p) { p[0] = 0x14; }, 48, false},
      {"stratum 0", [](NTPReply::Packet& p) { p[1] = 0; }, 48, true},
      {"stratum 16", [](NTPReply::Packet& p) { p[1] = 16; }, 48, false},
      {"no transmit time", [](NTPReply::Packet& p) { std::fill(p.begin() + 40, p.end(), 0); }, 48, false},
      {"all-ones transmit time", [](NTPReply::Packet& p) { std::fill(p.begin() + 40, p.begin() + 44, 0xFF); }, 48, false},
      {"leap indicator 3 (alarm)", [](NTPReply::Packet& p) { p[0] |= 0xC0; }, 48, false},
      {"short", [](NTPReply::Packet&) {}, 47, false},
      {"one byte", [](NTPReply::Packet&) {}, 1, false},
  };
  for (const auto& c : cases) {
    auto p = GoodReply(nonce);
    c.Spoil(p);
    // The buffer stays 48 bytes long while c.Size may claim less, so the short cases test the
    // length check without leaving the array.
    auto r = NTPReply::Check(p.data(), c.Size, nonce);
    EXPECT_FALSE(r.Ok) << c.Name;
    EXPECT_FALSE(r.Error.empty()) << c.Name;
    EXPECT_EQ(r.KissOfDeath, c.KissOfDeath) << c.Name;
  }
}

TEST(AmazonTimeSycRspTest, ReplyBodies) {
  struct Case {
    const char* Body;
    int64_t Seconds;  // 0: refused
  };
  // The accepted body needs the current time, because a fixed one is refused once it lies before
  // the build.
  const int64_t now = dbtest::NetNowSec();
  const std::string nowBody = R"({"CurrentTime":)" + std::to_string(now) + "}";
  EXPECT_EQ(game::AmazonTimeSycRsp::ParseSeconds(nowBody).value_or(0), now);
  for (const auto& c : {Case{R"({"CurrentTime":1704067200})", 0},  // 2024: before this build was made
                        Case{R"({"CurrentTime":0})", 0},
                        Case{"error", 0}, Case{"", 0}, Case{"{", 0}, Case{R"({"CurrentTime":"soon"})", 0},
                        Case{R"({"CurrentTime":-5})", 0}, Case{R"({"CurrentTime":1e300})", 0},
                        Case{R"({"CurrentTime":99999999999999})", 0}, Case{"[1704067200]", 0},
                        Case{R"({"Other":1})", 0}}) {
    // A refusal is an empty optional, read as 0 below. 1e300 does not fit an int64_t, so its range
    // has to be checked before the conversion.
    auto s = game::AmazonTimeSycRsp::ParseSeconds(c.Body);
    EXPECT_EQ(s.value_or(0), c.Seconds) << c.Body;
  }
}

}  // namespace
