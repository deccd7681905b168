#pragma once
// The chapter history, stored as JSON under "PveDataStorage": one record per
// chapter, in the order the chapters were first touched.
#include <tuple>
#include <vector>

#include "engine/core/Json.h"
#include "game/persistence/PveInfo.h"

namespace game {

struct PveDataStorage {
  std::vector<PveInfo> PveInfoList;

  static constexpr auto JsonFields() { return std::tuple{DB_JF(PveDataStorage, PveInfoList)}; }
};

}  // namespace game
