/*
 * Answers a native call with a log line and false; the line gives the argument count, never the
 * values.
 */
#include "game/platform/VantleBridge.h"

#include "engine/core/Log.h"

namespace game {

bool VantleBridge::Call(const std::string& method, const std::vector<std::string>& args) {
  eng::Log::Info("VantleBridge: no native layer on this platform; " + method + " with " +
                 std::to_string(args.size()) + " arguments not called");
  return false;
}

}  // namespace game
