#include "game/compliance/NicknameFilter.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <tuple>
#include <utility>

#include "game/compliance/SensitiveWordsDetectSys.h"
#include "game/compliance/StringHelper.h"

namespace game {
namespace {

bool Dropped(UChar32 c) {
  if (c < 0 || c > 0xFFFF) return true;  // ill-formed, or a surrogate pair in UTF-16
  if (c >= 0x2702 && c <= 0x27B0) return true;
  // Nothing a reader cannot see: it would only hide a word or fake another name.
  if (c != ' ' && StringHelper::IsInvisible(static_cast<char32_t>(c))) return true;
  const int8_t type = u_charType(c);
  return type == U_SURROGATE || type == U_PRIVATE_USE_CHAR || type == U_UNASSIGNED;
}

// The cleaned name and how many bytes of the typed text it took.
std::pair<std::string, size_t> CleanAndCut(std::string_view text) {
  std::string out;
  int weight = 0;
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t n = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < n) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (Dropped(c)) continue;
    const int units = i - start;
    const int w = units < 2 ? units : 2;
    if (weight + w > NicknameFilter::C_MaxWeight) return {out, static_cast<size_t>(start)};
    weight += w;
    out.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(units)));
  }
  return {out, text.size()};
}

}  // namespace

std::string NicknameFilter::Clean(std::string_view text) { return CleanAndCut(text).first; }

NicknameVerdict NicknameFilter::Check(std::string_view text) {
  NicknameVerdict v;
  size_t taken = 0;
  std::tie(v.Name, taken) = CleanAndCut(text);
  // The typed part is tested too: the bidi controls cleaning drops may have
  // shown the name in an order that spells a word.
  auto* words = SensitiveWordsDetectSys::Instance();
  if (v.Name.empty()) {
    v.Verdict = NicknameVerdictType::Empty;
  } else if (words->IsContainedSensitiveWords(v.Name) || words->IsContainedSensitiveWords(text.substr(0, taken))) {
    v.Verdict = NicknameVerdictType::Banned;
    v.Name.clear();
  } else {
    v.Verdict = NicknameVerdictType::Accepted;
  }
  return v;
}

}  // namespace game
