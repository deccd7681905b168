#pragma once
// A small, fast JSON scanner for the table files. It accepts exactly the
// texts the engine's JSON library accepts (RFC 8259, UTF-8 checked inside
// strings, an optional leading byte-order mark, nothing after the value but
// white space or a NUL byte, which ends the input as for the library) and
// reports the same events as that library's event parser:
// start_object / key / end_object, start_array / end_array, string,
// number_integer (negative integers), number_unsigned (other integers),
// number_float (fractions, exponents and integers too large for 64 bits),
// boolean, null. A handler answers false to stop.
//
// The tables are the bulk of what boot parses; scanning them here instead of
// through the general library takes the lexing cost down several times. The
// two are held to the same answers by a differential fuzz target.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace game {

class CfgJsonScanner {
 public:
  // Scans the whole text; on a syntax error answers false with *error set
  // (a handler that stopped answers false with *error empty).
  template <class Handler>
  static bool Scan(std::string_view text, Handler& h, std::string* error) {
    CfgJsonScanner s(text);
    bool ok = s.Run(h);
    if (!ok && error) *error = s._error;
    return ok;
  }

 private:
  explicit CfgJsonScanner(std::string_view text) : _p(text.data()), _begin(text.data()), _end(text.data() + text.size()) {}

  const char* _p;
  const char* _begin;
  const char* _end;
  std::string _error;
  std::string _buf;
  std::vector<char> _stack;  // '{' or '[' per open container

  bool Fail(const char* what) {
    _error = std::string("syntax error at byte ") + std::to_string(_p - _begin) + ": " + what;
    return false;
  }

  // Outside strings a NUL byte ends the input, as it does for the library.
  bool AtEnd() const { return _p >= _end || *_p == '\0'; }

  void SkipSpace() {
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }

  template <class Handler>
  bool Run(Handler& h) {
    if (_end - _p >= 3 && static_cast<uint8_t>(_p[0]) == 0xEF && static_cast<uint8_t>(_p[1]) == 0xBB &&
        static_cast<uint8_t>(_p[2]) == 0xBF)
      _p += 3;
    bool expectValue = true;
    while (true) {
      if (expectValue) {
        SkipSpace();
        if (AtEnd()) return Fail("unexpected end of input; expected a value");
        switch (*_p) {
          case '{':
            ++_p;
            if (!h.start_object(static_cast<std::size_t>(-1))) return false;
            SkipSpace();
            if (_p < _end && *_p == '}') {
              ++_p;
              if (!h.end_object()) return false;
              break;
            }
            _stack.push_back('{');
            if (!Key(h)) return false;
            continue;
          case '[':
            ++_p;
            if (!h.start_array(static_cast<std::size_t>(-1))) return false;
            SkipSpace();
            if (_p < _end && *_p == ']') {
              ++_p;
              if (!h.end_array()) return false;
              break;
            }
            _stack.push_back('[');
            continue;
          case '"':
            if (!String()) return false;
            if (!h.string(_buf)) return false;
            break;
          case 't':
            if (!Literal("true")) return false;
            if (!h.boolean(true)) return false;
            break;
          case 'f':
            if (!Literal("false")) return false;
            if (!h.boolean(false)) return false;
            break;
          case 'n':
            if (!Literal("null")) return false;
            if (!h.null()) return false;
            break;
          default:
            if (*_p == '-' || (*_p >= '0' && *_p <= '9')) {
              if (!Number(h)) return false;
              break;
            }
            return Fail("unexpected character; expected a value");
        }
        expectValue = false;
      }
      SkipSpace();
      if (_stack.empty()) {
        if (!AtEnd()) return Fail("unexpected text after the value");
        return true;
      }
      if (AtEnd()) return Fail("unexpected end of input");
      char c = *_p;
      if (c == ',') {
        ++_p;
        if (_stack.back() == '{' && !Key(h)) return false;
        expectValue = true;
      } else if (c == '}' && _stack.back() == '{') {
        ++_p;
        _stack.pop_back();
        if (!h.end_object()) return false;
      } else if (c == ']' && _stack.back() == '[') {
        ++_p;
        _stack.pop_back();
        if (!h.end_array()) return false;
      } else {
        return Fail(_stack.back() == '{' ? "expected ',' or '}'" : "expected ',' or ']'");
      }
    }
  }

  template <class Handler>
  bool Key(Handler& h) {
    SkipSpace();
    if (_p >= _end || *_p != '"') return Fail("expected a member name");
    if (!String()) return false;
    if (!h.key(_buf)) return false;
    SkipSpace();
    if (_p >= _end || *_p != ':') return Fail("expected ':'");
    ++_p;
    return true;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word)
      return Fail("invalid literal");
    _p += word.size();
    return true;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool Hex4(uint32_t& out) {
    if (_end - _p < 4) return Fail("incomplete \\u escape");
    out = 0;
    for (int i = 0; i < 4; ++i) {
      int v = Hex(_p[i]);
      if (v < 0) return Fail("invalid \\u escape");
      out = (out << 4) | static_cast<uint32_t>(v);
    }
    _p += 4;
    return true;
  }

  void PutUtf8(uint32_t cp) {
    if (cp < 0x80) {
      _buf.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      _buf.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      _buf.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      _buf.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      _buf.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      _buf.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      _buf.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      _buf.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      _buf.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      _buf.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // Length of the well-formed UTF-8 sequence at _p (first byte >= 0x80), or 0.
  size_t Utf8Length() const {
    auto at = [&](size_t k) { return static_cast<uint8_t>(_p[k]); };
    auto in = [&](size_t k, uint8_t lo, uint8_t hi) {
      return _p + k < _end && at(k) >= lo && at(k) <= hi;
    };
    uint8_t b0 = at(0);
    if (b0 >= 0xC2 && b0 <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (b0 == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (b0 == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (b0 == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (b0 >= 0xF1 && b0 <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (b0 == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
  }

  // The string at _p (an opening quote) into _buf.
  bool String() {
    ++_p;
    _buf.clear();
    while (true) {
      const char* run = _p;
      while (_p < _end) {
        auto c = static_cast<uint8_t>(*_p);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        ++_p;
      }
      _buf.append(run, static_cast<size_t>(_p - run));
      if (_p >= _end) return Fail("unterminated string");
      auto c = static_cast<uint8_t>(*_p);
      if (c == '"') {
        ++_p;
        return true;
      }
      if (c < 0x20) return Fail("control character in a string");
      if (c >= 0x80) {
        size_t n = Utf8Length();
        if (n == 0) return Fail("invalid UTF-8 in a string");
        _buf.append(_p, n);
        _p += n;
        continue;
      }
      // An escape.
      ++_p;
      if (_p >= _end) return Fail("unterminated string");
      char e = *_p++;
      switch (e) {
        case '"': _buf.push_back('"'); break;
        case '\\': _buf.push_back('\\'); break;
        case '/': _buf.push_back('/'); break;
        case 'b': _buf.push_back('\b'); break;
        case 'f': _buf.push_back('\f'); break;
        case 'n': _buf.push_back('\n'); break;
        case 'r': _buf.push_back('\r'); break;
        case 't': _buf.push_back('\t'); break;
        case 'u': {
          uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("lone low surrogate");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') return Fail("high surrogate without its pair");
            _p += 2;
            uint32_t lo = 0;
            if (!Hex4(lo)) return false;
            if (lo < 0xDC00 || lo > 0xDFFF) return Fail("high surrogate without its pair");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          PutUtf8(cp);
          break;
        }
        default:
          return Fail("invalid escape");
      }
    }
  }

  template <class Handler>
  bool Number(Handler& h) {
    const char* start = _p;
    bool negative = false;
    if (*_p == '-') {
      negative = true;
      ++_p;
    }
    auto digit = [&] { return _p < _end && *_p >= '0' && *_p <= '9'; };
    if (!digit()) return Fail("invalid number");
    if (*_p == '0') {
      ++_p;
    } else {
      while (digit()) ++_p;
    }
    bool isFloat = false;
    if (_p < _end && *_p == '.') {
      isFloat = true;
      ++_p;
      if (!digit()) return Fail("invalid number");
      while (digit()) ++_p;
    }
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
      isFloat = true;
      ++_p;
      if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
      if (!digit()) return Fail("invalid number");
      while (digit()) ++_p;
    }
    std::string_view token(start, static_cast<size_t>(_p - start));
    if (!isFloat) {
      if (negative) {
        int64_t v = 0;
        auto r = std::from_chars(token.data(), token.data() + token.size(), v);
        if (r.ec == std::errc() && r.ptr == token.data() + token.size()) return h.number_integer(v);
      } else {
        uint64_t v = 0;
        auto r = std::from_chars(token.data(), token.data() + token.size(), v);
        if (r.ec == std::errc() && r.ptr == token.data() + token.size()) return h.number_unsigned(v);
      }
    }
    // Fractions, exponents and integers past 64 bits read as a double; a value
    // too large for one is refused, one too small reads as the C library
    // reads it.
    _buf.assign(token);
    double d = 0;
    auto r = std::from_chars(token.data(), token.data() + token.size(), d);
    if (r.ec != std::errc() || r.ptr != token.data() + token.size()) d = std::strtod(_buf.c_str(), nullptr);
    if (!std::isfinite(d)) return Fail("number overflow");
    return h.number_float(d, _buf);
  }
};

}  // namespace game
