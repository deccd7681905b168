/*
 * Counts and logs permission requests without asking the system for anything.
 */
#include "game/platform/PermissionSdk.h"

#include "engine/core/Log.h"

namespace game {

void PermissionSdk::RequestPermissions() {
  ++_requests;
  eng::Log::Info("PermissionSdk: no permission to request");
}

}  // namespace game
