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

// The generator's output worked out apart from the code under test
// (state = state * 1664525 + 1013904223 mod 2^32 from the seed "Duck" =
// 0x4475636B, bits 16..23 of each new state): the shipped table files are
// scrambled with exactly these bytes.
const std::vector<uint8_t> C_TableStart = {0x74, 0xF1, 0x85, 0xBF, 0x67, 0xFD, 0xF8, 0x3E,
                                           0x20, 0xEF, 0xAE, 0x45, 0x2E, 0x9B, 0x72, 0x68};
const std::vector<uint8_t> C_TableEnd = {0x40, 0x9C, 0x7A, 0x3B};  // bytes 124..127
constexpr size_t C_TableZeroAt = 21;                             // its only zero byte

}  // namespace

TEST(XORUtilTest, TableAndGeneratorMatchWorkedOutValues) {
  const auto& table = XORUtil::ScrambleTable();
  EXPECT_EQ(std::vector<uint8_t>(table.begin(), table.begin() + 16), C_TableStart);
  EXPECT_EQ(std::vector<uint8_t>(table.end() - 4, table.end()), C_TableEnd);
  EXPECT_EQ(table[C_TableZeroAt], 0);

  // One step on the caller's state, which it updates.
  struct Case {
    uint32_t State, After;
    uint8_t Byte;
  };
  for (Case c : {Case{0u, 0x3C6EF35Fu, 0x6E}, Case{0xFFFFFFFFu, 0x3C558D52u, 0x55}}) {
    uint32_t state = c.State;
    EXPECT_EQ(XORUtil::RandomEx(state), c.Byte) << c.State;
    EXPECT_EQ(state, c.After) << c.State;
  }
}

TEST(XORUtilTest, TableScrambleChangesEveryByteButTheZeroOnesAndWrapsAt128) {
  // A small table file as the build ships it, scrambled by hand.
  const std::string text = R"({"_entryList":[]})";
  std::vector<uint8_t> file(text.begin(), text.end());
  XORUtil::EXOR(file);
  EXPECT_EQ(file, (std::vector<uint8_t>{0x0F, 0xD3, 0xDA, 0xDA, 0x09, 0x89, 0x8A, 0x47, 0x6C, 0x86, 0xDD, 0x31, 0x0C,
                                        0xA1, 0x29, 0x35, 0x9A}));
  XORUtil::DXOR(file);
  EXPECT_EQ(std::string(file.begin(), file.end()), text);

  // Byte 128 uses table byte 0 again.
  std::vector<uint8_t> zeros(300, 0);
  XORUtil::EXOR(zeros);
  EXPECT_EQ(std::vector<uint8_t>(zeros.begin(), zeros.begin() + 16), C_TableStart);
  EXPECT_EQ(std::vector<uint8_t>(zeros.begin() + 128, zeros.begin() + 144), C_TableStart);
  EXPECT_EQ(std::vector<uint8_t>(zeros.begin() + 252, zeros.begin() + 256), C_TableEnd);

  const std::vector<uint8_t> plain = Iota(1000, 7);
  std::vector<uint8_t> data = plain;
  XORUtil::EXOR(data);
  for (size_t i = 0; i < data.size(); ++i) {
    if (i % 128 == C_TableZeroAt)
      EXPECT_EQ(data[i], plain[i]) << "byte " << i;
    else
      EXPECT_NE(data[i], plain[i]) << "byte " << i;
  }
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
  // Worked out apart from the code: s = 1^9 = 8; s += 2^8 -> 18; s += 3^9 -> 28; ...
  struct Case {
    int Length;
    std::vector<uint8_t> Scrambled;
  };
  const Case cases[] = {
      {0, plain},
      {-3, plain},
      {4, {8, 18, 28, 40, 5, 6, 7, 8, 9, 10}},
      {50, {8, 18, 28, 40, 52, 66, 80, 80, 80, 82}},  // cut to the data
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> data = plain;
    ASSERT_TRUE(XORUtil::EXOR(data, c.Length, key));
    EXPECT_EQ(data, c.Scrambled) << "length " << c.Length;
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
