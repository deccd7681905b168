/*
 * Latches on the first payment: a second call returns false and leaves the coins alone, whatever
 * amount it brings.
 */
#include "game/modes/common/RunReward.h"

#include <string>

#include "engine/core/Log.h"
#include "game/persistence/DataMgr.h"

namespace game {

bool RunReward::Pay(int coins, std::string_view who, std::string_view what) {
  if (_paid) return false;
  _paid = true;
  DataMgr::Instance()->ChangeOwnCoin(coins);
  eng::Log::Info(std::string(who) + ": " + std::string(what) + " pays " + std::to_string(coins) + " coins");
  return true;
}

}  // namespace game
