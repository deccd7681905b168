// Boot steps 2 and 3: network time, then the health monitor that switches
// its heartbeat on. The first synchronisation can take the NTP time-out plus
// the HTTP one; it runs on a worker while the boot waits frame by frame, so
// the loading screen keeps moving. In deterministic mode the boot waits for
// it within the frame instead, so a run's frames stay the same.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/foundation/BootSteps.h"
#include "game/nettime/KorinMonitor.h"
#include "game/nettime/NTPMgr.h"
#include "game/nettime/NetTimeBootSteps.h"

namespace game {

eng::Routine NetTimeBootSteps::SyncNetworkTime(bool waitFrameByFrame) {
  NTPMgr* mgr = NTPMgr::Instance();
  eng::Log::Info(mgr->Name());
  auto ignoreResult = [](bool) {};
  if (waitFrameByFrame) return mgr->DoSyncSessionFrameByFrame(ignoreResult);
  mgr->DoSyncSessionDirect(ignoreResult);
  return {};
}

void NetTimeBootSteps::StartMonitor() {
  KorinMonitor* k = KorinMonitor::Instance();
  eng::Log::Info(k ? k->Name() : "KorinMonitor missing");
}

namespace {
const bool kStep2 = BootSteps::Add({2, "NTPMgr.DoSyncSessionDirect", nullptr,
                                    [] { return NetTimeBootSteps::SyncNetworkTime(!eng::Engine::Deterministic()); },
                                    true});
const bool kStep3 = BootSteps::Add({3, "KorinMonitor.Instance", [] { NetTimeBootSteps::StartMonitor(); }, nullptr, true});
}  // namespace

}  // namespace game
