/*
 * Runs each input through the table scanner and the JSON library, recording the events of both,
 * and compares first the verdict and then the events. The inputs lean towards edge cases: number
 * syntax and range, escapes, surrogates, ill-formed UTF-8, byte order marks and stray text after
 * the value.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/config/CfgJsonScanner.h"
#include "support/JsonEventRecorder.h"

// The table scanner must accept exactly what the JSON library accepts and see
// the same values (the fuzz target config_json_scanner does this at scale).
TEST(CfgJsonScannerTest, AgreesWithTheJsonLibrary) {
  // Inputs with NUL bytes are built with an explicit length, because a plain literal would be cut
  // at the first NUL.
  const std::vector<std::string> inputs = {
      R"({"_entryList":[{"Id":101,"Name":"拳头","AtkFactor":1.15,"IntArray":[1,-2,3]}]})",
      "[1,-0,0.5,-1E-2,1.5e-400,12345678901234567890,-12345678901234567890,18446744073709551616]",
      "[1e999]", "[-1e400]", "[01]", "[1.]", "[.5]", "[1e]", "[-]", "[+1]",
      R"(["\ud83e\udd86","\u9e2d","\u0000","\/\b\f\n\r\t\"\\"])",
      R"(["\ud83e"])", R"(["\udd86"])", R"(["\ud83e\u0041"])", R"(["\x"])", R"(["\u12G4"])",
      "[\"a\x01\"]", "[\"\xE9\xB8\xAD\"]", "[\"\xED\xA0\x80\"]", "[\"\xC0\xAF\"]", "[\"\xF4\x90\x80\x80\"]",
      "\xEF\xBB\xBF{}", "\xEF\xBB{}", " \t\r\n{} \n", "{} x", "{}{}", "", " ", "{", "[", "]", "{]",
      R"({"a":1,})", R"({"a" 1})", R"({1:2})", "[1,]", "[,1]", "[true,false,null]", "[tru]", "[nul]", "nulll",
      R"({"a":{"b":[{"c":[]}]},"a":2})", "\"top\"", "42", "-7", "1.5",
      std::string("\r0\0garbage", 10), std::string("{}\0", 3), std::string("[1\0]", 4), std::string("\0", 1),
  };
  for (const auto& in : inputs) {
    dbtest::JsonEventRecorder mine, theirs;
    std::string error;
    bool a = game::CfgJsonScanner::Scan(in, mine, &error);
    bool b = eng::Json::sax_parse(in.begin(), in.end(), &theirs);
    EXPECT_EQ(a, b) << in;
    // Events are compared only when both accept; what was reported before a rejection does not
    // count.
    if (a && b) {
      EXPECT_EQ(mine.Events, theirs.Events) << in;
    }
    // A refusal must always come with a message.
    if (!a) {
      EXPECT_FALSE(error.empty()) << in;
    }
  }
}
