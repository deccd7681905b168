// The real-name check is keyed by the anonymous user id that the analytics
// bridge owns; the two modules do not know each other, so they meet here.
#include "game/compliance/RealNameBootGate.h"
#include "game/platform/GABridge.h"

namespace app {
namespace {

const bool S_Wired = [] {
  game::RealNameBootGate::S_UserIdSource = &game::GABridge::GetAddtictionUserId;
  return true;
}();

}  // namespace
}  // namespace app
