/*
 * Scrambles bytes reversibly in place and converts between bytes and text. The unkeyed pair XORs
 * with a repeating generated table, while the keyed pair also chains each byte to the one before
 * it. The text pair maps bytes to characters 0-255 and back by way of UTF-16 units. Bytes become
 * text in one static buffer, so those calls must not overlap.
 */
#include "game/config/XORUtil.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace game {

namespace {

// Each byte takes one more generator step from the seed, so the fill order is part of the file
// format.
std::array<uint8_t, XORUtil::C_ScrambleTableSize> MakeTable() {
  std::array<uint8_t, XORUtil::C_ScrambleTableSize> t{};
  uint32_t state = XORUtil::C_ScrambleSeed;
  for (auto& b : t) b = XORUtil::RandomEx(state);
  return t;
}

// Reused by the text converter so that short conversions do not allocate.
std::string S_textBuffer = [] {
  std::string s;
  s.reserve(300);
  return s;
}();

// The sign is tested before the cast, since -1 as size_t would be huge and select the whole span.
// Length 10 over 4 bytes gives 4.
size_t ClampLength(int length, size_t size) {
  if (length <= 0) return 0;
  return std::min(static_cast<size_t>(length), size);
}

// Lead byte first, then six bits per following byte: 0xE9 becomes C3 A9.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one code point at text[i]; an ill-formed sequence yields U+FFFD and
// consumes one byte.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
  auto b0 = static_cast<uint8_t>(text[i]);
  // Checks the bound before reading, so a sequence cut off by the end of the text fails. The
  // helper at() has no check and may be used only after cont() has passed for the same offset.
  auto cont = [&](size_t k) { return i + k < text.size() && (static_cast<uint8_t>(text[i + k]) & 0xC0) == 0x80; };
  auto at = [&](size_t k) { return static_cast<uint32_t>(static_cast<uint8_t>(text[i + k]) & 0x3F); };
  if (b0 < 0x80) {
    i += 1;
    return b0;
  }
  // Leads C0 and C1 are left out because they could only spell values below 0x80 in two bytes.
  if (b0 >= 0xC2 && b0 < 0xE0 && cont(1)) {
    uint32_t cp = ((b0 & 0x1Fu) << 6) | at(1);
    i += 2;
    return cp;
  }
  if (b0 >= 0xE0 && b0 < 0xF0 && cont(1) && cont(2)) {
    uint32_t cp = ((b0 & 0x0Fu) << 12) | (at(1) << 6) | at(2);
    // Refuses overlong forms and surrogates: E0 80 80 would decode to 0, so it falls through to
    // the replacement character.
    if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
      i += 3;
      return cp;
    }
  }
  if (b0 >= 0xF0 && b0 < 0xF5 && cont(1) && cont(2) && cont(3)) {
    uint32_t cp = ((b0 & 0x07u) << 18) | (at(1) << 12) | (at(2) << 6) | at(3);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      i += 4;
      return cp;
    }
  }
  // Advancing by one byte keeps the caller's loop moving and lets the bytes after a bad lead be
  // decoded on their own.
  i += 1;
  return 0xFFFD;
}

}  // namespace

const std::array<uint8_t, XORUtil::C_ScrambleTableSize>& XORUtil::ScrambleTable() {
  static const auto table = MakeTable();
  return table;
}

void XORUtil::DXOR(std::span<uint8_t> data) {
  const auto& t = ScrambleTable();
  for (size_t i = 0; i < data.size(); ++i) data[i] ^= t[i % C_ScrambleTableSize];
}

// XOR with the same table undoes itself, so running either one twice restores the data.
void XORUtil::EXOR(std::span<uint8_t> data) { DXOR(data); }

bool XORUtil::EXOR(std::span<uint8_t> data, int length, std::span<const uint8_t> key) {
  if (key.empty()) {
    eng::Log::Error("XORUtil.EXOR: empty key");
    return false;
  }
  size_t n = ClampLength(length, data.size());
  // The sum wraps at 256. With key 01, data 10 20 (hex) becomes 11, then 11 + 21 = 32.
  uint8_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    sum = static_cast<uint8_t>(sum + (data[i] ^ key[i % key.size()]));
    data[i] = sum;
  }
  return true;
}

bool XORUtil::DXOR(std::span<uint8_t> data, int length, std::span<const uint8_t> key) {
  if (key.empty()) {
    eng::Log::Error("XORUtil.DXOR: empty key");
    return false;
  }
  size_t n = ClampLength(length, data.size());
  uint8_t prev = 0;
  for (size_t i = 0; i < n; ++i) {
    // The scrambled byte is saved before it is overwritten, because the next difference needs it.
    // From 11 32 with key 01: 11 - 0 = 11 gives 10, and 32 - 11 = 21 gives 20.
    uint8_t c = data[i];
    data[i] = static_cast<uint8_t>(static_cast<uint8_t>(c - prev) ^ key[i % key.size()]);
    prev = c;
  }
  return true;
}

uint8_t XORUtil::RandomEx(uint32_t& state) {
  state = state * C_ScrambleMultiplier + C_ScrambleAddend;
  return static_cast<uint8_t>((state >> 16) & 0xFFu);
}

std::string XORUtil::ConverBytesToString(std::span<const uint8_t> bytes, int length) {
  size_t n = ClampLength(length, bytes.size());
  S_textBuffer.clear();
  for (size_t i = 0; i < n; ++i) AppendUtf8(S_textBuffer, bytes[i]);
  // The result is a copy, so the caller's string is unaffected when the next call clears the
  // buffer.
  return S_textBuffer;
}

int XORUtil::ConvertStringToBytes(std::string_view text, std::vector<uint8_t>& buffer) {
  size_t units = 0;
  auto put = [&](uint16_t unit) {
    // The buffer grows but is never shrunk, so bytes past the returned count are left from earlier
    // use.
    if (units >= buffer.size()) buffer.resize(units + 1);
    buffer[units++] = static_cast<uint8_t>(unit & 0xFFu);
  };
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodePoint(text, i);
    // Above U+FFFF a character counts as two units: U+1F600 splits into D83D DE00 and writes 3D
    // 00. Characters above 0xFF lose their high byte, so only 0-255 survive a round trip.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      put(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      put(static_cast<uint16_t>(cp));
    }
  }
  return static_cast<int>(units);
}

}  // namespace game
