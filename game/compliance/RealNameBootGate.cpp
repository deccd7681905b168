/*
 * Hooks the real-name check into the boot: a static initializer registers Run with BootScene, and
 * Run passes the user id and the continuation to AntiAddictionSDK.
 */
#include "game/compliance/RealNameBootGate.h"

#include "engine/core/Log.h"
#include "game/compliance/AntiAddictionSDK.h"
#include "game/foundation/BootScene.h"

namespace game {

void RealNameBootGate::Run(std::function<void()> next) {
  // Stays empty when no source is set; the check is still started.
  std::string uid;
  if (S_UserIdSource) uid = S_UserIdSource();
  else eng::Log::Error("RealNameBootGate: no user id source; checking without one");
  AntiAddictionSDK::Instance()->RealNameAuth(uid, std::move(next));
}

namespace {
const bool S_Installed = [] {
  BootScene::SetRealNameGate(&RealNameBootGate::Run);
  return true;
}();
}  // namespace

}  // namespace game
