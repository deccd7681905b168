#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/XORUtil.h"

using game::XORUtil;

namespace {

std::vector<uint8_t> Iota(size_t n, uint8_t start = 0) {
  std::vector<uint8_t> v(n);
  std::iota(v.begin(), v.end(), start);
  return v;
}

}  // namespace

TEST(XORUtilTest, TableIsTheGeneratorOutputFromStepOne) {
  uint32_t state = XORUtil::C_ScrambleSeed;
  const auto& table = XORUtil::ScrambleTable();
  for (int k = 0; k < XORUtil::C_ScrambleTableSize; ++k) {
    state = state * XORUtil::C_ScrambleMultiplier + XORUtil::C_ScrambleAddend;
    ASSERT_EQ(table[k], static_cast<uint8_t>(state >> 16)) << "byte " << k;
  }
  // RandomEx is the same step on the caller's state.
  uint32_t mine = XORUtil::C_ScrambleSeed;
  EXPECT_EQ(XORUtil::RandomEx(mine), table[0]);
  EXPECT_EQ(XORUtil::RandomEx(mine), table[1]);
}

TEST(XORUtilTest, TableScrambleRoundTripsAndWrapsAt128) {
  std::vector<uint8_t> zeros(300, 0);
  XORUtil::EXOR(zeros);
  const auto& table = XORUtil::ScrambleTable();
  EXPECT_EQ(zeros[0], table[0]);
  EXPECT_EQ(zeros[127], table[127]);
  EXPECT_EQ(zeros[128], table[0]);
  EXPECT_EQ(zeros[299], table[299 % 128]);

  std::vector<uint8_t> plain = Iota(1000, 7);
  std::vector<uint8_t> data = plain;
  XORUtil::EXOR(data);
  EXPECT_NE(data, plain);
  XORUtil::DXOR(data);
  EXPECT_EQ(data, plain);
}

TEST(XORUtilTest, KeyedRunningSumAndItsInverse) {
  // s = 1^5 = 4; s += 2^5 -> 11; s += 3^5 -> 17.
  std::vector<uint8_t> small = {1, 2, 3};
  const std::vector<uint8_t> key5 = {5};
  ASSERT_TRUE(XORUtil::EXOR(small, 3, key5));
  EXPECT_EQ(small, (std::vector<uint8_t>{4, 11, 17}));
  ASSERT_TRUE(XORUtil::DXOR(small, 3, key5));
  EXPECT_EQ(small, (std::vector<uint8_t>{1, 2, 3}));

  // The sum wraps modulo 256 and the key repeats.
  const std::vector<uint8_t> plain = Iota(700, 200);
  const std::vector<uint8_t> key = {0x13, 0xF0, 0x7A};
  std::vector<uint8_t> data = plain;
  ASSERT_TRUE(XORUtil::EXOR(data, static_cast<int>(data.size()), key));
  EXPECT_NE(data, plain);
  ASSERT_TRUE(XORUtil::DXOR(data, static_cast<int>(data.size()), key));
  EXPECT_EQ(data, plain);
}

TEST(XORUtilTest, KeyedLengthAndKeyEdges) {
  const std::vector<uint8_t> key = {9, 8};
  const std::vector<uint8_t> plain = Iota(10, 1);
  struct Case {
    int Length;
    size_t Changed;  // bytes that must differ from the plain text
  };
  for (Case c : {Case{0, 0}, Case{-3, 0}, Case{4, 4}, Case{50, 10}}) {
    std::vector<uint8_t> data = plain;
    ASSERT_TRUE(XORUtil::EXOR(data, c.Length, key));
    for (size_t i = c.Changed; i < data.size(); ++i) EXPECT_EQ(data[i], plain[i]) << "length " << c.Length;
    ASSERT_TRUE(XORUtil::DXOR(data, c.Length, key));
    EXPECT_EQ(data, plain) << "length " << c.Length;
  }

  eng::LogCapture log;
  std::vector<uint8_t> data = plain;
  EXPECT_FALSE(XORUtil::EXOR(data, 10, {}));
  EXPECT_FALSE(XORUtil::DXOR(data, 10, {}));
  EXPECT_EQ(data, plain);
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(XORUtilTest, ByteTextConvertersRoundTripEveryByte) {
  const std::vector<uint8_t> all = Iota(256);
  std::string text = XORUtil::ConverBytesToString(all, 256);
  EXPECT_EQ(text.substr(0, 3), std::string("\0\1\2", 3));
  EXPECT_EQ(text.substr(text.size() - 2), "\xC3\xBF");  // U+00FF
  std::vector<uint8_t> back(10);                         // grows as needed
  EXPECT_EQ(XORUtil::ConvertStringToBytes(text, back), 256);
  back.resize(256);
  EXPECT_EQ(back, all);

  // Only the first `length` bytes, never past the data.
  EXPECT_EQ(XORUtil::ConverBytesToString(all, 3), std::string("\0\1\2", 3));
  EXPECT_EQ(XORUtil::ConverBytesToString(std::vector<uint8_t>{65, 66}, 9), "AB");
  EXPECT_EQ(XORUtil::ConverBytesToString(all, 0), "");

  // Low byte of each UTF-16 unit: U+9E2D (鸭) -> 0x2D; a character past
  // U+FFFF is two units.
  std::vector<uint8_t> units;
  EXPECT_EQ(XORUtil::ConvertStringToBytes("鸭A\xF0\x9F\xA6\x86", units), 4);
  EXPECT_EQ(units[0], 0x2D);
  EXPECT_EQ(units[1], 'A');
}
