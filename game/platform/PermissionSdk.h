#pragma once
// The phone's runtime permissions. The game needs none (no location,
// contacts, camera or microphone), so the request asks for nothing and says so.
#include "game/foundation/Singleton.h"

namespace game {

class PermissionSdk : public Singleton<PermissionSdk> {
 public:
  void RequestPermissions();
  int RequestCount() const { return _requests; }

 private:
  int _requests = 0;
};

}  // namespace game
