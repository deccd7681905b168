/*
 * Pins the text form of records whose JsonFields tuple tells JsonWrite and JsonRead which members
 * to handle. One test compares the written text exactly, one runs a table of inputs through the
 * reader, and one sends a record out and back in. JsonRead fills an existing record and returns
 * something that is truthy on failure, so success shows as a false value.
 */
#include <gtest/gtest.h>

#include "engine/core/Json.h"

using namespace eng;

namespace {

struct Inner {
  // Lv defaults to 1 and not 0, so a nested record built from its defaults can be told from a
  // zeroed one.
  int Id = 0;
  int Lv = 1;
  static constexpr auto JsonFields() { return std::tuple{DB_JF(Inner, Id), DB_JF(Inner, Lv)}; }
};

struct Record {
  int Coins = 5;
  std::string Name = "def";
  bool On = true;
  float Ratio = 0.5f;
  std::vector<Inner> Items;
  int64_t Stamp = 0;
  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(Record, Coins), DB_JF(Record, Name), DB_JF(Record, On),
                      DB_JF(Record, Ratio), DB_JF(Record, Items), DB_JF(Record, Stamp)};
  }
};

TEST(JsonTest, WritesMembersInDeclarationOrder) {
  Record r;
  r.Items = {{101, 3}};
  EXPECT_EQ(JsonWrite(r),
            R"({"Coins":5,"Name":"def","On":true,"Ratio":0.5,"Items":[{"Id":101,"Lv":3}],"Stamp":0})");
}

TEST(JsonTest, ReadOverwritesPresentMembersOnly) {
  struct Case {
    const char* Text;
    bool Ok;
    int Coins;
    std::string Name;
    size_t Items;
  };
  // A null keeps the default, and 2.0 fits an int because it has no fraction, while 1.5 and
  // 99999999999, too big for 32 bits, fail the whole read.
  const Case cases[] = {
      {R"({"Coins": 9})", true, 9, "def", 0},
      {R"({"Name": "x", "Unknown": [1, 2]})", true, 5, "x", 0},
      {R"({"Items": [{"Id": 7}]})", true, 5, "def", 1},
      {R"({"Coins": null})", true, 5, "def", 0},
      {R"({"Coins": 2.0})", true, 2, "def", 0},
      {R"({"Coins": "9"})", false, 5, "def", 0},
      {R"({"Coins": 1.5})", false, 5, "def", 0},
      {R"({"Coins": 99999999999})", false, 5, "def", 0},
      {R"({"Items": {"Id": 7}})", false, 5, "def", 0},
      {R"({"Coins": 3, "On": 1})", false, 5, "def", 0},  // an error leaves the record untouched
      {R"([1, 2])", false, 5, "def", 0},
      {R"({"Coins": )", false, 5, "def", 0},
      {"", false, 5, "def", 0},
  };
  for (const auto& c : cases) {
    Record r;
    auto err = JsonRead(c.Text, r);
    EXPECT_EQ(!err, c.Ok) << c.Text;
    EXPECT_EQ(r.Coins, c.Coins) << c.Text;
    EXPECT_EQ(r.Name, c.Name) << c.Text;
    EXPECT_EQ(r.Items.size(), c.Items) << c.Text;
  }
  Record nested;
  ASSERT_FALSE(JsonRead(R"({"Items": [{"Id": 7}]})", nested));
  EXPECT_EQ(nested.Items[0].Lv, 1);  // nested records start from their defaults too
}

TEST(JsonTest, RoundTripKeepsTextAndLargeNumbers) {
  Record r;
  r.Name = "鸭子 \"quoted\"";
  // Needs more than 32 bits, so a detour through int would show.
  r.Stamp = 1700000000123;
  Record back;
  ASSERT_FALSE(JsonRead(JsonWrite(r), back));
  EXPECT_EQ(back.Name, r.Name);
  EXPECT_EQ(back.Stamp, r.Stamp);
  r.Name = std::string("\xff\xfe");  // invalid UTF-8 is replaced, never thrown
  EXPECT_NO_THROW(JsonWrite(r));
}

}  // namespace
