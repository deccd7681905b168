#pragma once
// One synchronisation's network part on a worker thread, so that the main
// loop keeps drawing while it waits; the result is taken on the main thread.
#include <atomic>
#include <thread>

#include "game/nettime/NTPSyncResult.h"

namespace game {

class NTPSyncJob {
 public:
  explicit NTPSyncJob(NTPSyncSettings settings);
  ~NTPSyncJob();  // waits for the worker
  NTPSyncJob(const NTPSyncJob&) = delete;
  NTPSyncJob& operator=(const NTPSyncJob&) = delete;

  bool Done() const { return _done.load(std::memory_order_acquire); }
  // Valid once Done.
  const NTPSyncResult& Result() const { return _result; }

 private:
  NTPSyncResult _result;
  std::atomic<bool> _done{false};
  std::thread _thread;
};

}  // namespace game
