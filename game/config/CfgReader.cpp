/*
 * Turns scrambled table bytes into well-formed UTF-8 text and fills a table from it. Decoding
 * always runs the XOR step before the UTF-8 repair, since the repair would alter bytes that are
 * still scrambled. Failures while reading a table, exceptions included, come back as a message, so
 * callers handle one kind of result.
 */
#include "game/config/CfgReader.h"

#include <exception>

#include "game/config/XORUtil.h"

namespace game {

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  auto b = [&](size_t k) { return static_cast<uint8_t>(s[i + k]); };
  auto cont = [&](size_t k) { return i + k < s.size() && (b(k) & 0xC0) == 0x80; };
  uint8_t b0 = b(0);
  if (b0 < 0x80) return 1;
  // Lead bytes C0 and C1 are refused because they could only encode ASCII in two bytes.
  if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (b0 == 0xE0 && b(1) < 0xA0) return 0;   // overlong
    if (b0 == 0xED && b(1) >= 0xA0) return 0;  // surrogates
    return 3;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (b0 == 0xF0 && b(1) < 0x90) return 0;   // overlong
    if (b0 == 0xF4 && b(1) >= 0x90) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

std::string CfgReader::SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t run = 0;  // start of the well-formed stretch not yet copied
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<uint8_t>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t n = Utf8SequenceLength(bytes, i);
    if (n != 0) {
      i += n;
      continue;
    }
    out.append(bytes.substr(run, i - run));
    out += "\xEF\xBF\xBD";
    // Only one byte is skipped, so a valid character right after a broken one survives: E2 82 41
    // gives two replacement characters and then "A".
    i += 1;
    run = i;
  }
  out.append(bytes.substr(run));
  return out;
}

std::string CfgReader::DecodeCfgBytes(std::vector<uint8_t>& bytes) {
  XORUtil::DXOR(bytes);
  return SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> CfgReader::ReadTable(std::string_view text, CfgCategory<>& table) {
  try {
    // A parse failure returns before Init, so no index is built over it.
    if (auto err = table.ReadText(text)) return err;
    table.Init();
  } catch (const std::exception& e) {
    table.ReadText("{}");
    return std::string(e.what());
  }
  return std::nullopt;
}

}  // namespace game
