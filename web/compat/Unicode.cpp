// ICU's calls for the web build (see unicode/uchar.h), on the browser's own
// Unicode data through JavaScript's property escapes and case mapping.
#include <emscripten.h>

#include "unicode/uchar.h"
#include "unicode/unistr.h"
#include "unicode/utf8.h"

// One regular expression per general category, in ICU's numbering; answers
// are remembered per code point.
EM_JS(int, db_web_char_type, (int c), {
  var cache = Module["dbCharTypes"];
  if (!cache) {
    // The position in this list is the number returned, so its order must match UCharCategory. The
    // search starts at 1: "Cn" at 0 is the answer when nothing else matches.
    cache = Module["dbCharTypes"] = new Map();
    Module["dbCategoryRes"] = ["Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl",
                               "Zp", "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So",
                               "Pi", "Pf"].map(function(gc) { return new RegExp("^\\p{gc=" + gc + "}$", "u"); });
  }
  var known = cache.get(c);
  if (known !== undefined) return known;
  var s = String.fromCodePoint(c), res = Module["dbCategoryRes"], type = 0;
  for (var k = 1; k < res.length; ++k)
    if (res[k].test(s)) { type = k; break; }
  cache.set(c, type);
  return type;
});

// The simple mapping: where the full one gives more than one code point, the
// character maps to itself, except U+0130, whose simple mapping is "i".
EM_JS(int, db_web_to_lower, (int c), {
  if (c === 0x130) return 0x69;
  var lower = String.fromCodePoint(c).toLowerCase();
  var first = lower.codePointAt(0);
  return lower.length === String.fromCodePoint(first).length ? first : c;
});

// Range is checked before calling JavaScript, where String.fromCodePoint throws on values outside
// Unicode. Surrogates are answered here too.
int8_t u_charType(UChar32 c) {
  if (c < 0 || c > 0x10FFFF) return U_UNASSIGNED;
  if (c >= 0xD800 && c <= 0xDFFF) return U_SURROGATE;
  return static_cast<int8_t>(db_web_char_type(c));
}

UChar32 u_tolower(UChar32 c) {
  if (c < 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return c;
  // ASCII is answered without the call into JavaScript.
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
  return db_web_to_lower(c);
}

namespace webcompat {

// Needs i < length on entry. A byte that breaks a sequence is not consumed, so the next call
// starts with it: for E2 82 41 the first call returns -1 with i at 2, and the second returns 0x41.
UChar32 NextUtf8(const uint8_t* s, int32_t& i, int32_t length) {
  const uint8_t b0 = s[i++];
  if (b0 < 0x80) return b0;
  int need;
  UChar32 c;
  uint8_t lo = 0x80, hi = 0xBF;  // the second byte's range
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    c = b0 & 0x0F;
    // The narrowed ranges refuse longer forms of code points that fit in fewer bytes (E0, F0) and
    // values above U+10FFFF (F4).
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    c = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    // A stray continuation byte, C0, C1 or anything from F5 up is skipped alone.
    return -1;
  }
  for (int k = 0; k < need; ++k) {
    if (i >= length) return -1;
    const uint8_t b = s[i];
    if (k == 0 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return -1;
    // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    c = (c << 6) | (b & 0x3F);
    ++i;
  }
  return c;
}

}  // namespace webcompat

namespace icu {

UnicodeString UnicodeString::fromUTF8(StringPiece utf8) {
  UnicodeString out;
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  for (int32_t i = 0; i < utf8.size();) {
    UChar32 c = webcompat::NextUtf8(s, i, utf8.size());
    if (c < 0) c = 0xFFFD;
    if (c >= 0x10000) {
      // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset after the shift. U+1F600
      // becomes D83D DE00.
      out._s.push_back(static_cast<char16_t>(0xD7C0 + (c >> 10)));
      out._s.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
    } else {
      out._s.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// Appends to out without clearing it, and returns the same string.
std::string& UnicodeString::toUTF8String(std::string& out) const {
  for (size_t i = 0; i < _s.size(); ++i) {
    UChar32 c = _s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < _s.size() && _s[i + 1] >= 0xDC00 && _s[i + 1] <= 0xDFFF) {
      // Joins a pair and steps over its second unit: D83D DE00 gives 0x10000 + 0xF400 + 0x200,
      // which is U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (_s[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace icu
