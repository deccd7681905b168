#pragma once
// The part of ICU's UnicodeString the game uses: UTF-8 in and out of UTF-16,
// ill-formed input becoming U+FFFD as ICU makes it.
#include <cstdint>
#include <string>

#include "unicode/umachine.h"

namespace icu {

class StringPiece {
 public:
  StringPiece(const char* data, int32_t size) : _data(data), _size(size) {}
  const char* data() const { return _data; }
  int32_t size() const { return _size; }

 private:
  const char* _data;
  int32_t _size;
};

class UnicodeString {
 public:
  UnicodeString() = default;
  UnicodeString(const char16_t* text, int32_t length) : _s(text, static_cast<size_t>(length)) {}
  static UnicodeString fromUTF8(StringPiece utf8);
  const char16_t* getBuffer() const { return _s.data(); }
  int32_t length() const { return static_cast<int32_t>(_s.size()); }
  std::string& toUTF8String(std::string& out) const;

 private:
  std::u16string _s;
};

}  // namespace icu
