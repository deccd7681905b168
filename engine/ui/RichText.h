#pragma once
// Rich-text markup of UI texts: <color=NAME|#rgb|#rrggbb|#rrggbbaa>...</color>,
// <size=N>...</size>, <b>...</b>, <i>...</i>. Tag names ignore case. A tag
// that is not understood, or a closing tag that closes nothing open, is shown
// as written.
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace eng {

struct RichChar {
  char32_t Cp = 0;
  eng::Color Col;
  bool HasColor = false;  // false: the text's own colour
  int Size = 0;           // 0: the text's own size
  bool Bold = false;
  bool Italic = false;
};

class RichText {
 public:
  static std::vector<RichChar> Parse(const std::string& utf8, bool rich);
  // The characters that are shown, as UTF-8.
  static std::string Plain(const std::string& utf8);
  // A colour name ("white", "Yellow") or hex ("#fea005"); false otherwise.
  static bool ParseColor(const std::string& text, eng::Color& out);
  static std::u32string Decode(const std::string& utf8);
  static std::string Encode(const std::u32string& text);
};

}  // namespace eng
