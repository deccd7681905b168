/*
 * Converts between UTF-8 and code points, reads colour values and turns markup into a list of
 * characters that each carry their own style. Parse decodes the whole text, keeps the current
 * style in one RichChar and stamps a copy of it on each shown character. Opening tags push the
 * style they replace on a stack and closing tags restore it. Malformed input is not an error: bad
 * bytes become U+FFFD and tags that fail to parse stay visible as text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace eng {

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

enum class TagKind { Color, Size, Bold, Italic };
// An open tag with the whole style from before it, so closing it also brings back an outer colour
// or size.
struct Open {
  TagKind Kind;
  RichChar Saved;
};
}  // namespace

// The lead byte gives the sequence length and the first bits, and each further byte adds six: E2
// 82 AC goes 0x2, 0x82, 0x20AC.
std::u32string RichText::Decode(const std::string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int n;
    if (c < 0x80) cp = c, n = 1;
    else if ((c >> 5) == 6) cp = c & 0x1F, n = 2;
    else if ((c >> 4) == 14) cp = c & 0x0F, n = 3;
    else if ((c >> 3) == 30) cp = c & 0x07, n = 4;
    else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the text gives one replacement character for all its
    // remaining bytes.
    if (i + n > s.size()) {
      out.push_back(0xFFFD);
      break;
    }
    bool ok = true;
    for (int k = 1; k < n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips only the lead byte, so a valid character right after it is still decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

// Picks the byte count by the size of the code point. Bytes that Decode replaced do not come back:
// they are written as the three bytes of U+FFFD.
std::string RichText::Encode(const std::u32string& t) {
  std::string out;
  for (char32_t cp : t) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

// Leaves out untouched when it returns false. One pair of matching quotes around the value is
// accepted.
bool RichText::ParseColor(const std::string& text, Color& out) {
  std::string t = text;
  if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front()) t = t.substr(1, t.size() - 2);
  if (t.empty()) return false;
  if (t[0] == '#') {
    std::string h = t.substr(1);
    for (char c : h)
      if (HexDigit(c) < 0) return false;
    float v[4] = {1, 1, 1, 1};
    if (h.size() == 3 || h.size() == 4) {
      // Times 17 doubles the digit, so f becomes 255 and 8 becomes 136 (0x88). Without a fourth
      // digit, alpha stays 1.
      for (size_t i = 0; i < h.size(); ++i) v[i] = static_cast<float>(HexDigit(h[i]) * 17) / 255.f;
    } else if (h.size() == 6 || h.size() == 8) {
      for (size_t i = 0; i < h.size() / 2; ++i)
        v[i] = static_cast<float>(HexDigit(h[2 * i]) * 16 + HexDigit(h[2 * i + 1])) / 255.f;
    } else {
      return false;
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  struct Named {
    const char* Name;
    uint32_t Rgba;
  };
  static const Named names[] = {
      {"aqua", 0x00ffffff},      {"black", 0x000000ff},  {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
      {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
      {"grey", 0x808080ff},      {"gray", 0x808080ff},   {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
      {"magenta", 0xff00ffff},   {"maroon", 0x800000ff}, {"navy", 0x000080ff},    {"olive", 0x808000ff},
      {"orange", 0xffa500ff},    {"purple", 0x800080ff}, {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},
      {"teal", 0x008080ff},      {"white", 0xffffffff},  {"yellow", 0xffff00ff}};
  std::string l = Lower(t);
  for (auto& n : names)
    if (l == n.Name) {
      // The table packs red in the highest byte and alpha in the lowest: orange, 0xffa500ff, gives
      // 255, 165, 0 and 255 before the division.
      out = {static_cast<float>((n.Rgba >> 24) & 255) / 255.f, static_cast<float>((n.Rgba >> 16) & 255) / 255.f,
             static_cast<float>((n.Rgba >> 8) & 255) / 255.f, static_cast<float>(n.Rgba & 255) / 255.f};
      return true;
    }
  return false;
}

std::vector<RichChar> RichText::Parse(const std::string& utf8, bool rich) {
  std::u32string s = Decode(utf8);
  std::vector<RichChar> out;
  out.reserve(s.size());
  RichChar cur;
  std::vector<Open> stack;
  for (size_t i = 0; i < s.size(); ++i) {
    if (rich && s[i] == U'<') {
      size_t end = s.find(U'>', i + 1);
      if (end != std::u32string::npos) {
        std::string tag = Lower(Encode(s.substr(i + 1, end - i - 1)));
        std::string rawTag = Encode(s.substr(i + 1, end - i - 1));
        bool handled = false;
        bool closing = !tag.empty() && tag[0] == '/';
        std::string name = closing ? tag.substr(1) : tag.substr(0, tag.find('='));
        // The value comes from the tag as written; lowering keeps the length, so the position of
        // '=' fits both strings.
        std::string value = (!closing && tag.find('=') != std::string::npos) ? rawTag.substr(tag.find('=') + 1) : "";
        TagKind kind{};
        bool known = true;
        if (name == "color") kind = TagKind::Color;
        else if (name == "size") kind = TagKind::Size;
        else if (name == "b") kind = TagKind::Bold;
        else if (name == "i") kind = TagKind::Italic;
        else known = false;
        if (known && closing) {
          // Only the innermost open tag can be closed: in "<b>x<i>y</b>" the "</b>" is shown as
          // text, because italic is still open.
          if (!stack.empty() && stack.back().Kind == kind) {
            cur = stack.back().Saved;
            stack.pop_back();
            handled = true;
          }
        } else if (known) {
          RichChar next = cur;
          bool ok = true;
          if (kind == TagKind::Color) {
            Color c;
            ok = RichText::ParseColor(value, c);
            next.Col = c;
            next.HasColor = true;
          } else if (kind == TagKind::Size) {
            char* e = nullptr;
            long v = std::strtol(value.c_str(), &e, 10);
            // The number must fill the whole value and lie in 1 to 1000, so "12px" is refused.
            ok = !value.empty() && e && *e == '\0' && v > 0 && v <= 1000;
            next.Size = static_cast<int>(v);
          } else if (kind == TagKind::Bold) {
            // The second test refuses "<b=>", whose value is empty as well.
            ok = value.empty() && tag == "b";
            next.Bold = true;
          } else {
            ok = value.empty() && tag == "i";
            next.Italic = true;
          }
          if (ok) {
            stack.push_back({kind, cur});
            cur = next;
            handled = true;
          }
        }
        if (handled) {
          // The loop's own increment then steps past the '>'.
          i = end;
          continue;
        }
      }
    }
    // An unhandled '<' is shown alone and scanning goes on right behind it, so in "<x <b>" the
    // "<b>" still takes effect.
    RichChar c = cur;
    c.Cp = s[i];
    out.push_back(c);
  }
  return out;
}

std::string RichText::Plain(const std::string& utf8) {
  std::u32string t;
  for (auto& c : Parse(utf8, true)) t.push_back(c.Cp);
  return Encode(t);
}

}  // namespace eng
