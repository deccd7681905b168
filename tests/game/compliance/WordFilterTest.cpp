#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/compliance/NicknameFilter.h"
#include "game/compliance/SensitiveWordsDetectSys.h"
#include "game/compliance/StringHelper.h"
#include "game/compliance/WordFilter.h"
#include "support/TestEnv.h"

using namespace game;

namespace {

struct MatchCase {
  const char* List;
  const char* Text;
  bool Banned;
};

TEST(WordFilterTest, MatchesListedWordsAnywhereInTheText) {
  const std::vector<MatchCase> cases = {
      {"ab,cd,", "xaby", true},
      {"ab,cd,", "A B", true},   // lowered, space dropped
      {"ab,cd,", "c&d", true},   // '&' dropped
      {"ab,cd,", "ac", false},
      {"ab,cd,", "", true},      // an empty name is never accepted
      {"ab,cd,", "  ", false},   // nothing left after dropping, but not empty
      {"ab,cd", "cd", false},    // no comma after the last word: not a word
      {"ab,cd", "ab", true},
      {",,ab,,", "ab", true},    // empty entries are skipped
      {"aab,", "aaab", true},    // restart one unit after a failed start
      {"abcd,bc,", "abce", true},  // the shorter word inside a failed longer one
      {"abc,b,", "ab", true},    // a word ending inside another's path
      {"AB,", "AB", false},      // entries are not lowered, so never match
      {"a b,", "a b", false},    // nor can entries holding a dropped character
      {"傻逼,", "你是傻逼吗", true},
      {"傻逼,", "傻子", false},
      {"abc,", "ab", false},     // a prefix of a word is not the word
  };
  for (const auto& c : cases) {
    auto filter = WordFilter::Create(std::string_view(c.List));
    EXPECT_EQ(filter->HasSensitiveWords(std::string_view(c.Text)), c.Banned)
        << "list '" << c.List << "' text '" << c.Text << "'";
  }
}

TEST(WordFilterTest, LongWordsAreCutTo21UnitsWithOneErrorPerDroppedUnit) {
  const std::string word25 = "abcdefghijklmnopqrstuvwxy";
  const std::string kept = word25.substr(0, 21);
  eng::LogCapture log;
  auto filter = WordFilter::Create(std::string_view(word25 + ",zz,"));
  int errors = 0;
  for (const auto& l : log.Lines()) {
    if (l.Level != eng::LogLevel::Error) continue;
    ++errors;
    EXPECT_EQ(l.Text, kept);
  }
  EXPECT_EQ(errors, 4);
  EXPECT_TRUE(filter->HasSensitiveWords(std::string_view(kept)));
  EXPECT_FALSE(filter->HasSensitiveWords(std::string_view(kept.substr(0, 20))));
  EXPECT_TRUE(filter->HasSensitiveWords(std::string_view("zz")));  // the next word is intact
}

TEST(WordFilterTest, DestroyedFilterMatchesNothing) {
  auto filter = WordFilter::Create(std::string_view("ab,abc,x,"));
  filter->Destroy();
  EXPECT_FALSE(filter->HasSensitiveWords(std::string_view("abc")));
  EXPECT_TRUE(filter->HasSensitiveWords(std::string_view("")));
}

TEST(WordFilterTest, ChildrenGrowOneRecordAtATimeInInsertionOrder) {
  WordNodeMap map;
  map.AddNode(u'c', u'c');
  map.AddNode(u'a', u'a');
  WordNodeKeyValue* b = map.AddNode(u'b', u'b');
  b->value.wordNodeMap.AddNode(u'x', u'x');
  ASSERT_EQ(map.size, 3);
  EXPECT_EQ(map.wordNodes.length, 3u);
  const char16_t order[] = {u'c', u'a', u'b'};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(map.wordNodes.At<WordNodeKeyValue>(i)->key, order[i]);
  EXPECT_EQ(map.TryGetNodeKeyValue(u'z'), nullptr);
  // Adding a present key keeps its children.
  WordNodeKeyValue* again = map.AddNode(u'b', u'b');
  EXPECT_EQ(map.size, 3);
  EXPECT_NE(again->value.wordNodeMap.TryGetNodeKeyValue(u'x'), nullptr);
  map.Destroy();
  EXPECT_EQ(map.size, 0);
}

TEST(WordFilterTest, NormaliseForMatchingSeesThroughWhatAReaderCannotSee) {
  struct Case {
    std::u16string In, Out;
  };
  const std::vector<Case> cases = {
      {u"A B&c", u"abc"}, {u"ÄÖÜ", u"äöü"}, {u"傻 & 逼", u"傻逼"}, {u"", u""}, {u" & ", u""},
      // zero-width space, non-joiner, joiner, word joiner, soft hyphen
      {u"傻\u200Bb", u"傻b"}, {u"傻\u200C\u200Db", u"傻b"}, {u"傻\u2060b\u00AD", u"傻b"},
      // bidi controls (override, isolates, marks) and the byte-order mark
      {u"\u202Eb傻\u202C", u"b傻"}, {u"\u2067傻\u2069\u200Eb\u200F\uFEFF", u"傻b"},
      // variation selectors, in and outside the basic plane
      {u"傻\uFE0Fb\U000E0100", u"傻b"},
      // fillers that draw nothing and the combining grapheme joiner
      {u"傻\u3164b\u115F\uFFA0", u"傻b"}, {u"傻\u034Fb", u"傻b"},
      // every kind of white space
      {u"傻\tb\n\u3000\u00A0\u2003\u2028x", u"傻bx"},
      // compatibility forms: fullwidth letters and ampersand, ligature, circled digit, then lowered
      {u"傻ｂ", u"傻b"}, {u"ＦＵＣＫ", u"fuck"}, {u"ﬁ＆①", u"fi1"},
      // a mark kept apart from its letter by an invisible character folds with it
      {u"e\u200B\u0301", u"é"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StringHelper::NormaliseForMatching(c.In, WordFilter::removeChars), c.Out)
        << StringHelper::ToUtf8(c.In);
}

TEST(WordFilterTest, FormsForMatchingAddTheOrderAReaderSees) {
  using Forms = std::vector<std::u16string>;
  EXPECT_EQ(StringHelper::FormsForMatching(u"傻\u200Bb", WordFilter::removeChars), Forms{u"傻b"});
  EXPECT_EQ(StringHelper::FormsForMatching(u"\u202Eb傻", WordFilter::removeChars), (Forms{u"b傻", u"傻b"}));
  EXPECT_EQ(StringHelper::FormsForMatching(u"\u202Eb傻\u202C!", WordFilter::removeChars), (Forms{u"b傻!", u"傻b!"}));
  // Right-to-left letters are shown reversed without any control character.
  EXPECT_EQ(StringHelper::FormsForMatching(u"\u05D0\u05D1", WordFilter::removeChars),
            (Forms{u"\u05D0\u05D1", u"\u05D1\u05D0"}));
}

TEST(WordFilterTest, NicknameCleaningAndCutting) {
  struct Case {
    std::string In, Out;
  };
  const std::vector<Case> cases = {
      {"一二三四五六", "一二三四五"},         // Chinese weighs 2
      {"abcdefghijk", "abcdefghij"},           // Latin weighs 1
      {"ab一二三四", "ab一二三四"},            // exactly 10
      {"abc一二三四", "abc一二三"},            // a 2 that would make 11 is cut
      {"ab\xF0\x9F\x98\x80" "cd", "abcd"},     // emoji outside the basic plane
      {"a\xE2\x9C\x82" "b\xE2\x9E\xB0", "ab"},  // dingbats U+2702 and U+27B0
      {"\xEE\x80\x80x", "x"},                  // private use U+E000
      {"\xCD\xB8y", "y"},                      // unassigned U+0378
      {"\xFF\xFEok", "ok"},                    // ill-formed bytes
      {"\xF0\x9F\x98\x80", ""},
      {"Duck\u200B \u202EKing\uFE0F\t", "Duck King"},  // invisible characters go, the plain space stays
  };
  for (const auto& c : cases) EXPECT_EQ(NicknameFilter::Clean(c.In), c.Out) << c.In;
}

class NicknameTest : public dbtest::EngineTest {};

TEST_F(NicknameTest, VerdictAgainstTheShippedList) {
  SensitiveWordsDetectSys::DestroyInstance();
  ASSERT_TRUE(SensitiveWordsDetectSys::Instance()->HasFilter());
  struct Case {
    std::string In;
    NicknameVerdictType Verdict;
    std::string Name;
  };
  const std::vector<Case> cases = {
      {"\xF0\x9F\x98\x80", NicknameVerdictType::Empty, ""},
      {"小鸭子", NicknameVerdictType::Accepted, "小鸭子"},
      {"DuckKing", NicknameVerdictType::Accepted, "DuckKing"},
      {"你是傻逼", NicknameVerdictType::Banned, ""},
      {"F U C K", NicknameVerdictType::Banned, ""},
      {"官方客服小王", NicknameVerdictType::Banned, ""},
      // banned words split or disguised by what a reader does not see
      {"傻\u200Bb", NicknameVerdictType::Banned, ""},
      {"傻ｂ", NicknameVerdictType::Banned, ""},
      {"\u202Eb傻", NicknameVerdictType::Banned, ""},  // shown reversed, stored as "b傻": not the word
      {"\u202E傻b", NicknameVerdictType::Banned, ""},
      {"傻\u00ADｂ\uFE0F", NicknameVerdictType::Banned, ""},
  };
  for (const auto& c : cases) {
    auto v = NicknameFilter::Check(c.In);
    EXPECT_EQ(v.Verdict, c.Verdict) << c.In;
    EXPECT_EQ(v.Name, c.Name) << c.In;
  }
}

// Entries that break the list format are silently useless at run time
// (never matched, or merged with their neighbour), so the list is checked here.
TEST(DirtyWordsTest, EveryEntryCanMatch) {
  auto text = eng::Resources::LoadText(SensitiveWordsDetectSys::C_WordsResource);
  ASSERT_TRUE(text);
  const std::u16string list = StringHelper::ToUtf16(*text);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.back(), u',') << "the last word needs its comma";
  std::u16string word;
  int count = 0;
  for (char16_t u : list) {
    if (u != u',') {
      word.push_back(u);
      continue;
    }
    const std::string w = StringHelper::ToUtf8(word);
    EXPECT_FALSE(word.empty()) << "empty entry after " << count << " words";
    EXPECT_LE(word.size(), static_cast<size_t>(WordFilter::C_MaxWordLength)) << w;
    EXPECT_EQ(StringHelper::NormaliseForMatching(word, WordFilter::removeChars), word) << w;
    EXPECT_EQ(word.find_first_of(u"\r\n\t"), std::u16string::npos) << w;
    ++count;
    word.clear();
  }
  EXPECT_GT(count, 100);
}

}  // namespace
