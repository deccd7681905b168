#pragma once
// The UI texts' "{0}", "{1}", ... placeholders filled in, as the tables and
// windows write them: TextFormat("LV{0}", 3) == "LV3"; and durations as the
// windows show them.
#include <string>
#include <type_traits>
#include <vector>

namespace game {

namespace detail {
inline std::string FormatArg(const std::string& s) { return s; }
inline std::string FormatArg(const char* s) { return s; }
template <class T>
  requires std::is_arithmetic_v<T>
std::string FormatArg(T v) {
  // Floating-point values get six decimals: 1.5 becomes "1.500000".
  return std::to_string(v);
}
}  // namespace detail

template <class... Args>
std::string TextFormat(std::string pattern, const Args&... args) {
  const std::vector<std::string> values{detail::FormatArg(args)...};
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i);
      // Allows one or two digits, so stoul cannot overflow: "{12}" has close - i == 3, while "{}"
      // and "{123}" stay literal.
      if (close != std::string::npos && close > i + 1 && close - i <= 3) {
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) digits = digits && pattern[k] >= '0' && pattern[k] <= '9';
        if (digits) {
          size_t n = std::stoul(pattern.substr(i + 1, close - i - 1));
          if (n < values.size()) {
            out += values[n];
            i = close;
            continue;
          }
        }
      }
    }
    // Only the brace is copied, so scanning resumes right after it: "{{0}" with "a" gives "{a".
    out += pattern[i];
  }
  return out;
}

std::string SecondsToStr(int seconds);     // "1小时2分钟5秒", parts that are 0 left out
std::string SecondsToNumStr(int seconds);  // "01:02:05"
void SecondsToHMS(int seconds, int& h, int& m, int& s);

}  // namespace game
