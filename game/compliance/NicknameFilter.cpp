/*
 * Turns typed text into a verdict: Clean walks the UTF-8 one code point at a time, skips what
 * Dropped rejects and stops at the weight budget. Check tests only that shortened name, so a
 * banned word cut off by the budget does not count.
 */
#include "game/compliance/NicknameFilter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "game/compliance/SensitiveWordsDetectSys.h"

namespace game {
namespace {

bool Dropped(UChar32 c) {
  if (c < 0 || c > 0xFFFF) return true;  // ill-formed, or a surrogate pair in UTF-16
  if (c >= 0x2702 && c <= 0x27B0) return true;
  const int8_t type = u_charType(c);
  return type == U_SURROGATE || type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED;
}

}  // namespace

std::string NicknameFilter::Clean(std::string_view text) {
  std::string out;
  int weight = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t n = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < n) {
    const int32_t start = i;
    UChar32 c;
    // Moves i past the character; ill-formed bytes give a negative c, which Dropped turns away.
    U8_NEXT(s, i, n, c);
    if (Dropped(c)) continue;
    const int units = i - start;
    // Weight comes from the UTF-8 byte count, so five three-byte Chinese characters fill the
    // budget of 10.
    const int w = units < 2 ? units : 2;
    // Stops rather than skips: at weight 9 a two-weight character ends the name even if a Latin
    // letter follows.
    if (weight + w > C_MaxWeight) break;
    weight += w;
    out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(units)));
  }
  return out;
}

NicknameVerdict NicknameFilter::Check(std::string_view text) {
  NicknameVerdict v;
  v.Name = Clean(text);
  if (v.Name.empty()) {
    v.Verdict = NicknameVerdictType::Empty;
  } else if (SensitiveWordsDetectSys::Instance()->IsContainedSensitiveWords(v.Name)) {
    v.Verdict = NicknameVerdictType::Banned;
    v.Name.clear();
  } else {
    v.Verdict = NicknameVerdictType::Accepted;
  }
  return v;
}

}  // namespace game
