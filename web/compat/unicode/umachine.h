#pragma once
// The types of ICU's C interface, for the web build's Unicode calls (see
// uchar.h): the browser brings its own Unicode data, so no ICU is linked.
#include <cstdint>

typedef int32_t UChar32;
typedef char16_t UChar;
typedef int8_t UBool;
