#include "game/modes/endless/BattleOverParam.h"

namespace game {

// The function-local static is built on first call and lives until exit, so writer and reader
// share one record.
BattleOverParam& BattleOverParam::Shared() {
  static BattleOverParam p;
  return p;
}

}  // namespace game
