#pragma once
// Global constants by key, with the neutral value when a row is missing.
#include <string>
#include <vector>

#include "game/config/GlobalCfgId.h"

namespace game {

class GlobalCfgUtil {
 public:
  // IntValue, or 0.
  static int GetIntValue(GlobalCfgId id);
  // FloatValue, or 0.
  static float GetFloatValue(GlobalCfgId id);
  // StrValue, or the empty text.
  static std::string GetStrValue(GlobalCfgId id);
  // IntArray, or null when the row is missing.
  static const std::vector<int>* GetIntArray(GlobalCfgId id);
};

}  // namespace game
