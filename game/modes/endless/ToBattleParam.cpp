/*
 * The function-local static keeps one hand-over record alive across scene changes.
 */
#include "game/modes/endless/ToBattleParam.h"

namespace game {

ToBattleParam& ToBattleParam::Shared() {
  static ToBattleParam p;
  return p;
}

}  // namespace game
