#pragma once
// ICU's U8_NEXT: the next code point of UTF-8 text, or a negative value for
// an ill-formed sequence, which is skipped as one maximal subpart.
#include "unicode/umachine.h"

namespace webcompat {
UChar32 NextUtf8(const uint8_t* s, int32_t& i, int32_t length);
}

#define U8_NEXT(s, i, length, c) ((c) = webcompat::NextUtf8(reinterpret_cast<const uint8_t*>(s), (i), (length)))
