#pragma once
// One chapter's history.
#include <tuple>

#include "engine/core/Json.h"

namespace game {

struct PveInfo {
  int PveId = 0;
  bool IsFinished = false;  // won at least once
  int HisMaxLvId = 0;       // highest level cleared, 0 if none

  static constexpr auto JsonFields() {
    return std::tuple{DB_JF(PveInfo, PveId), DB_JF(PveInfo, IsFinished), DB_JF(PveInfo, HisMaxLvId)};
  }
};

}  // namespace game
