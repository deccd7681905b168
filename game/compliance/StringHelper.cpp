/*
 * Uses ICU to convert between UTF-8 and UTF-16 and to lower text, so that matching can work on
 * UTF-16 code units.
 */
#include "game/compliance/StringHelper.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace game {

std::u16string StringHelper::ToLowerAndRemove(std::u16string_view text, std::u16string_view removeSet) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t u : text) {
    // Tested before lowering, so an upper-case letter in removeSet would not remove its lower-case
    // form. With " &" as the set, "A b&C" becomes "abc".
    if (removeSet.find(u) != std::u16string_view::npos) continue;
    // Per code unit: halves of a surrogate pair stay as they are.
    out.push_back(static_cast<char16_t>(u_tolower(u)));
  }
  return out;
}

std::u16string StringHelper::ToUtf16(std::string_view utf8) {
  auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  // The length is passed because ICU's buffer need not end in a zero.
  return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

std::string StringHelper::ToUtf8(std::u16string_view utf16) {
  icu::UnicodeString s(utf16.data(), static_cast<int32_t>(utf16.size()));
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace game
