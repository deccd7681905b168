#pragma once
// What the nickname field does with a typed name when editing ends: drop
// characters the font and the save cannot show, cut to the length budget,
// then test the name against the banned words.
#include <string>
#include <string_view>

namespace game {

enum class NicknameVerdictType {
  Empty,     // nothing left: clear the field
  Banned,    // show the refusal tip and clear the field
  Accepted,  // store Name as the player's name
};

struct NicknameVerdict {
  NicknameVerdictType Verdict = NicknameVerdictType::Empty;
  std::string Name;  // the cleaned, cut text (UTF-8)
};

class NicknameFilter {
 public:
  // A Latin letter weighs 1, any other kept character 2.
  static constexpr int C_MaxWeight = 10;
  static constexpr const char* C_BannedTip = "我不要叫这个名字！";

  // Removes characters outside the basic plane (most emoji), private-use and
  // unassigned characters, dingbats and invisible characters (format
  // characters, variation selectors, white space but the plain space), then keeps the longest prefix within
  // the weight budget.
  static std::string Clean(std::string_view text);
  // Clean, then the banned-word test of SensitiveWordsDetectSys.
  static NicknameVerdict Check(std::string_view text);
};

}  // namespace game
