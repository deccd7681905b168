#pragma once
// The boot's network time steps, registered with BootSteps (2 and 3).
#include "engine/core/Routine.h"

namespace game {

class NetTimeBootSteps {
 public:
  // Step 2: the manager and its first synchronisation; with waitFrameByFrame
  // the routine yields a frame at a time until the worker has answered.
  static eng::Routine SyncNetworkTime(bool waitFrameByFrame);
  // Step 3: the health monitor (which starts the heartbeat).
  static void StartMonitor();
};

}  // namespace game
