/*
 * Substitutes text or integer values into window patterns; "{0}/{1}" with 3 and 10 gives "3/10".
 */
#pragma once
// The window texts' "{0}" / "{1}" placeholders filled in.
#include <string>

namespace game {

inline std::string PveFormat(std::string pattern, const std::string& a0, const std::string& a1 = {}) {
  for (auto [key, value] : {std::pair<const char*, const std::string*>{"{0}", &a0}, {"{1}", &a1}}) {
    // Searching resumes after the inserted value, so a value that contains its own placeholder
    // does not loop forever. When a1 is left out it is empty, and "{1}" is simply removed.
    for (size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key, at + value->size()))
      pattern.replace(at, 3, *value);
  }
  return pattern;
}

inline std::string PveFormat(const std::string& pattern, int a0) { return PveFormat(pattern, std::to_string(a0)); }
inline std::string PveFormat(const std::string& pattern, int a0, int a1) {
  return PveFormat(pattern, std::to_string(a0), std::to_string(a1));
}

}  // namespace game
