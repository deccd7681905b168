#pragma once
// From the bytes of a table file to an indexed table: unscramble, decode as
// UTF-8, parse, fill the rows, build the index. Shared by the config manager,
// the table tool and the fuzz target, so all three read files the same way.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/config/CfgCategory.h"

namespace game {

class CfgReader {
 public:
  // Unscrambles in place and answers the text; ill-formed UTF-8 sequences
  // read as U+FFFD.
  static std::string DecodeCfgBytes(std::vector<uint8_t>& bytes);
  // Replaces ill-formed UTF-8 sequences with U+FFFD.
  static std::string SanitizeUtf8(std::string_view bytes);
  // Parses the text into the table and indexes it. On failure answers the
  // reader's message and leaves the table empty.
  static std::optional<std::string> ReadTable(std::string_view text, CfgCategory<>& table);
};

}  // namespace game
