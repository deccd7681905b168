#pragma once
// Text helpers for the word filter: UTF-8 <-> UTF-16 and the lowering pass
// run before matching.
#include <string>
#include <string_view>

namespace game {

class StringHelper {
 public:
  // The text without the code units in removeSet, upper-case letters lowered.
  static std::u16string ToLowerAndRemove(std::u16string_view text, std::u16string_view removeSet);

  // Ill-formed UTF-8 turns into U+FFFD, never into a crash.
  static std::u16string ToUtf16(std::string_view utf8);
  static std::string ToUtf8(std::u16string_view utf16);
};

}  // namespace game
