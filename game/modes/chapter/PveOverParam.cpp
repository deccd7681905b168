/*
 * Holds the process-wide result record, built with its defaults on first use.
 */
#include "game/modes/chapter/PveOverParam.h"

namespace game {

PveOverParam& PveOverParam::Shared() {
  static PveOverParam s;
  return s;
}

}  // namespace game
