#pragma once
// Text helpers for the word filter: UTF-8 <-> UTF-16 and the normalising
// pass run before matching.
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StringHelper {
 public:
  // The text as the banned-word match sees it: compatibility forms folded
  // (NFKC: fullwidth letters, ligatures, circled digits), then every
  // character a reader does not see dropped (format characters such as
  // zero-width space/joiner/non-joiner, word joiner, soft hyphen and bidi
  // controls; variation selectors; fillers and other default-ignorable
  // characters; every kind of white space), the
  // characters in removeSet dropped, and letters lowered. This is the one
  // place that decides what two texts match as the same.
  static std::u16string NormaliseForMatching(std::u16string_view text, std::u16string_view removeSet);
  // The forms of a text the banned-word match tries: the normalised text in
  // the order it is stored, and, when bidi controls or right-to-left
  // characters make a reader see it in another order, normalised in the
  // order it is shown ("\u202Eb傻" shows as "傻b").
  static std::vector<std::u16string> FormsForMatching(std::u16string_view text, std::u16string_view removeSet);
  // A character NormaliseForMatching drops whatever the remove set.
  static bool IsInvisible(char32_t c);

  // Ill-formed UTF-8 turns into U+FFFD, never into a crash.
  static std::u16string ToUtf16(std::string_view utf8);
  static std::string ToUtf8(std::u16string_view utf16);
};

}  // namespace game
