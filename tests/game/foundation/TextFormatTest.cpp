/*
 * Checks seconds turned into Chinese text that leaves out zero parts, and into a padded clock
 * whose hours may exceed two digits.
 */
#include <gtest/gtest.h>

#include "game/foundation/TextFormat.h"

namespace {

TEST(TextFormatTest, DurationTexts) {
  struct Case {
    int s;
    const char* text;
    const char* num;
  } cases[] = {
      {3725, "1小时2分钟5秒", "01:02:05"}, {120, "2分钟", "00:02:00"}, {3600, "1小时", "01:00:00"},
      {0, "", "00:00:00"},                 {59, "59秒", "00:00:59"},   {360000, "100小时", "100:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(game::SecondsToStr(c.s), c.text);
    EXPECT_EQ(game::SecondsToNumStr(c.s), c.num);
  }
  int h, m, s;
  game::SecondsToHMS(3725, h, m, s);
  // One number holds all three parts: 1 * 10000 + 2 * 100 + 5 = 10205.
  EXPECT_EQ(h * 10000 + m * 100 + s, 10205);
}

}  // namespace
