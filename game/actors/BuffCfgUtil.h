#pragma once
// The endless mode's buff offers: three buffs of three different kinds for
// the wave about to start, scaled by the wave's BuffFactorCfg row (id = wave
// number - 1). The kind table is built from BuffCfg on the first offer.
#include <vector>

#include "game/config/BuffCfgEntry.h"

namespace game {

class BuffCfgUtil {
 public:
  // The offer, in drawing order; empty when the wave has no factor row (no
  // offer this wave) or the table has too few kinds. A player at the life
  // steal or crit caps is offered neither any more.
  static std::vector<BuffCfgEntry> GetRandomBuffItem(int levelId);
  // Forgets the kind table, as a restart would (tests load other tables).
  static void ResetTypeTable();
};

}  // namespace game
