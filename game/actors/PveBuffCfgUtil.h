#pragma once
// The chapter mode's buff offers: as BuffCfgUtil, scaled by the level's
// PveBuffFactorCfg row (id = chapter id x 1000 + level number - 1), with a
// kind table of its own.
#include <vector>

#include "game/config/BuffCfgEntry.h"

namespace game {

class PveBuffCfgUtil {
 public:
  // The offer for level levelId of chapter pveId, in drawing order; empty
  // when the level has no factor row or the table has too few kinds.
  static std::vector<BuffCfgEntry> GetRandomBuffItem(int pveId, int levelId);
  static void ResetTypeTable();
};

}  // namespace game
