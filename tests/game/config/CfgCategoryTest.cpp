/*
 * Reads small inline tables through CfgReader into a category and checks what its lookups answer
 * afterwards. ReadTable gives back an error that tests as true on failure, so ASSERT_FALSE means
 * the text was accepted. The tests cover row order, repeated ids, writing rows out and reading
 * them back, refused input, and the byte decoding that comes before parsing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/config/CfgReader.h"
#include "game/config/PveCfgCategory.h"
#include "game/config/SkinCfgCategory.h"
#include "game/config/XORUtil.h"

using namespace game;


TEST(CfgCategoryTest, RowOrderIndexAndLastRow) {
  SkinCfgCategory t;
  ASSERT_FALSE(CfgReader::ReadTable(R"({"_entryList":[{"Id":3,"NeedLv":9},{"Id":1},{"Id":2,"Name":"帽"}]})", t));
  EXPECT_EQ(t.GetEntryCnt(), 3);
  EXPECT_EQ(t.GetMaxId(), 2);  // the last row, not the largest id
  ASSERT_NE(t.GetByIndex(0), nullptr);
  EXPECT_EQ(t.GetByIndex(0)->Id, 3);
  EXPECT_EQ(t.GetByIndex(0)->NeedLv, 9);
  EXPECT_EQ(t.GetByIndex(3), nullptr);  // index == row count
  EXPECT_EQ(t.GetByIndex(-1), nullptr);
  EXPECT_EQ(t.TryGet(2)->Name, "帽");
  EXPECT_EQ(t.TryGet(1)->Name, "");  // missing members keep their defaults
  EXPECT_EQ(t.TryGet(4), nullptr);
  // Addresses are compared, so an equal copy of the row would fail.
  EXPECT_EQ(&t.GetAll()[1], t.TryGet(1));  // lookups answer the listed rows, not copies
}

TEST(CfgCategoryTest, DuplicateIdsLaterRowWinsBothCounted) {
  SkinCfgCategory t;
  ASSERT_FALSE(CfgReader::ReadTable(R"({"_entryList":[{"Id":5,"Name":"a"},{"Id":5,"Name":"b","Extra":[1]}]})", t));
  // Both rows stay in the list, while the id lookup leads to the second one. The count can
  // therefore exceed the number of distinct ids.
  EXPECT_EQ(t.GetEntryCnt(), 2);
  EXPECT_EQ(t.TryGet(5)->Name, "b");  // unknown members are ignored
  EXPECT_EQ(t.GetByIndex(0)->Name, "a");
}

TEST(CfgCategoryTest, EmptyTableHasNoLastRow) {
  // The capture spans the read and both getters, which together must log exactly one line.
  eng::LogCapture log;
  SkinCfgCategory t;
  ASSERT_FALSE(CfgReader::ReadTable(R"({})", t));
  EXPECT_EQ(t.GetEntryCnt(), 0);
  EXPECT_EQ(t.GetMaxId(), 0);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(CfgCategoryTest, ToStringReadsBackToTheSameRows) {
  PveCfgCategory t;
  ASSERT_FALSE(CfgReader::ReadTable(
      R"({"_entryList":[{"Id":102,"Name":"稻田","CanPlayPveIdArray":[101,102],"FirstWinCoinCnt":5,"RescueTaskSeconds":60}]})",
      t));
  PveCfgCategory back;
  ASSERT_FALSE(CfgReader::ReadTable(t.ToString(), back));
  ASSERT_EQ(back.GetEntryCnt(), 1);
  const auto* r = back.TryGet(102);
  EXPECT_EQ(r->Name, "稻田");
  EXPECT_EQ(r->CanPlayPveIdArray, (std::vector<int>{101, 102}));
  EXPECT_EQ(r->FirstWinCoinCnt, 5);
  EXPECT_EQ(r->RescueTaskSeconds, 60);
  EXPECT_EQ(r->ToString().substr(0, 10), "{\"Id\":102,");  // members in declaration order, Id first
}

// Hostile inputs are refused with a message and leave the table empty.
TEST(CfgCategoryTest, RejectedInputsLeaveTheTableEmpty) {
  const char* inputs[] = {
      "",
      "[]",
      "{\"_entryList\":[1]}",
      "{\"_entryList\":[{\"Id\":\"3\"}]}",
      "{\"_entryList\":[{\"Id\":1e12}]}",
      "{\"_entryList\":[{\"Id\":1.5}]}",
      "{\"_entryList\":[{\"Id\":1,\"NeedLv\":true}]}",
      "{\"_entryList\":[{\"Id\":1}]} trailing",
      "{\"_entryList\":[{\"Id\":1}",
  };
  for (const char* in : inputs) {
    SkinCfgCategory t;
    // The table is filled first, so each refused input must also clear the rows of an earlier good
    // read, not merely add none.
    ASSERT_FALSE(CfgReader::ReadTable(R"({"_entryList":[{"Id":1}]})", t));
    auto err = CfgReader::ReadTable(in, t);
    EXPECT_TRUE(err) << in;
    EXPECT_EQ(t.GetEntryCnt(), 0) << in;
    EXPECT_EQ(t.TryGet(1), nullptr) << in;
  }
  // Nesting deeper than any row is still only an error.
  SkinCfgCategory deep;
  // A parser that called itself once per bracket could run out of stack on 100000 levels.
  EXPECT_TRUE(CfgReader::ReadTable("{\"_entryList\":" + std::string(100000, '[') + std::string(100000, ']') + "}", deep));
}

TEST(CfgCategoryTest, BytesAreUnscrambledAndIllFormedUtf8IsReplaced) {
  std::string plain = "{\"_entryList\":[{\"Id\":1,\"Name\":\"a\xFF\xC0z\"}]}";
  std::vector<uint8_t> bytes(plain.begin(), plain.end());
  // EXOR changes the bytes in place, and DecodeCfgBytes has to undo it before the text is parsed.
  XORUtil::EXOR(bytes);
  std::string text = CfgReader::DecodeCfgBytes(bytes);
  SkinCfgCategory t;
  ASSERT_FALSE(CfgReader::ReadTable(text, t));
  EXPECT_EQ(t.TryGet(1)->Name, "a\xEF\xBF\xBD\xEF\xBF\xBDz");
  // The first three bytes are a valid character and pass unchanged. The next three encode a
  // surrogate, which UTF-8 forbids, and each byte gets its own U+FFFD.
  EXPECT_EQ(CfgReader::SanitizeUtf8("\xE9\xB8\xAD\xED\xA0\x80"), "\xE9\xB8\xAD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}
