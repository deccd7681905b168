/*
 * Fills numbered placeholders in a text pattern, so Format("{0}/{1}", {3, 10}) gives "3/10".
 */
#pragma once
// The battle windows' texts: "{0}", "{1}" ... filled with numbers.
#include <initializer_list>
#include <string>

namespace game {

struct BattleText {
  static std::string Format(const char* pattern, std::initializer_list<long long> values) {
    std::string s = pattern;
    int i = 0;
    for (long long v : values) {
      const std::string key = "{" + std::to_string(i++) + "}";
      // Replaces every occurrence of the key, and a placeholder without a matching value stays in
      // the text.
      for (auto at = s.find(key); at != std::string::npos; at = s.find(key, at)) {
        const std::string n = std::to_string(v);
        s.replace(at, key.size(), n);
        // Continues behind the inserted number.
        at += n.size();
      }
    }
    return s;
  }
};

}  // namespace game
