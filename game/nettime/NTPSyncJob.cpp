/*
 * Runs one blocking query on its own thread; the result is written before the flag is released, so
 * a caller that sees Done may read it.
 */
#include "game/nettime/NTPSyncJob.h"

#include "game/nettime/NTPMgr.h"

namespace game {

NTPSyncJob::NTPSyncJob(NTPSyncSettings settings) {
  _thread = std::thread([this, settings = std::move(settings)] {
    _result = NTPMgr::QueryNetworkTime(settings);
    _done.store(true, std::memory_order_release);
  });
}

NTPSyncJob::~NTPSyncJob() {
  // The worker writes into this object, so it must end before the members go.
  if (_thread.joinable()) _thread.join();
}

}  // namespace game
