/*
 * Hands out one shared record, built on the first call.
 */
#include "game/persistence/ToPveParam.h"

namespace game {

ToPveParam& ToPveParam::Shared() {
  static ToPveParam s;
  return s;
}

}  // namespace game
