/*
 * Builds, with ICU, the texts that the banned-word match compares. FormsForMatching runs the text
 * through NormaliseForMatching as stored and, if it displays in another order, once more as shown.
 * NormaliseForMatching strips, folds and strips again, with IsInvisible and the remove set
 * deciding what goes. The two converters carry text between UTF-8 and UTF-16. Nothing is kept
 * between calls.
 */
#include "game/compliance/StringHelper.h"

#include <unicode/normalizer2.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace game {

// The plain space counts as invisible here too, so a caller that wants to keep it must exempt it
// first.
bool StringHelper::IsInvisible(char32_t c) {
  const auto cp = static_cast<UChar32>(c);
  if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180F))
    return true;  // variation selectors, the Mongolian ones included
  // Default ignorables add the fillers that draw nothing (U+3164, U+115F,
  // U+FFA0) and the combining grapheme joiner.
  return u_charType(cp) == U_FORMAT_CHAR || u_isUWhiteSpace(cp) ||
         u_hasBinaryProperty(cp, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

std::u16string StringHelper::NormaliseForMatching(std::u16string_view text, std::u16string_view removeSet) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  // Lowering waits for the second pass because folding can produce capitals: U+210C has no
  // lower-case mapping but folds to H, which then becomes h.
  const auto strip = [&](const icu::UnicodeString& in, bool lower) {
    icu::UnicodeString out;
    for (int32_t i = 0; i < in.length(); i = in.moveIndex32(i, 1)) {
      UChar32 c = in.char32At(i);
      if (IsInvisible(static_cast<char32_t>(c))) continue;
      // The range test keeps the cast from truncating: U+10026 would otherwise become U+0026 and
      // be dropped as '&'.
      if (c <= 0xFFFF && removeSet.find(static_cast<char16_t>(c)) != std::u16string_view::npos) continue;
      out.append(lower ? u_tolower(c) : c);
    }
    return out;
  };
  // Invisible characters go before folding too, so that what they kept apart
  // (a letter and its combining mark) folds as one.
  icu::UnicodeString s = strip(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())), false);
  // Without the normaliser the text goes on unfolded, still stripped and lowered.
  if (U_SUCCESS(status)) {
    icu::UnicodeString folded = nfkc->normalize(s, status);
    if (U_SUCCESS(status)) s = folded;
  }
  // Folding can make white space or removed characters (U+3000, U+FF06).
  s = strip(s, true);
  return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

std::vector<std::u16string> StringHelper::FormsForMatching(std::u16string_view text,
                                                          std::u16string_view removeSet) {
  std::vector<std::u16string> forms{NormaliseForMatching(text, removeSet)};
  UErrorCode status = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_open();
  if (!bidi) return forms;
  const auto length = static_cast<int32_t>(text.size());
  // Reordering needs the raw text, because normalising strips the bidi controls that decide the
  // order.
  ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text.data()), length, UBIDI_DEFAULT_LTR, nullptr, &status);
  if (U_SUCCESS(status) && ubidi_getDirection(bidi) != UBIDI_LTR) {
    std::u16string shown(static_cast<size_t>(length), u'\0');
    // Removing controls only shortens the text, so a buffer of the input's length is enough.
    const int32_t n = ubidi_writeReordered(bidi, reinterpret_cast<UChar*>(shown.data()), length,
                                           UBIDI_REMOVE_BIDI_CONTROLS, &status);
    if (U_SUCCESS(status)) {
      shown.resize(static_cast<size_t>(n));
      std::u16string form = NormaliseForMatching(shown, removeSet);
      if (form != forms.front()) forms.push_back(std::move(form));
    }
  }
  ubidi_close(bidi);
  return forms;
}

std::u16string StringHelper::ToUtf16(std::string_view utf8) {
  auto s = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  return std::u16string(s.getBuffer(), static_cast<size_t>(s.length()));
}

std::string StringHelper::ToUtf8(std::u16string_view utf16) {
  icu::UnicodeString s(utf16.data(), static_cast<int32_t>(utf16.size()));
  std::string out;
  s.toUTF8String(out);
  return out;
}

}  // namespace game
