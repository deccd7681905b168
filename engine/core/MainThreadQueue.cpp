#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace eng {
namespace {
// Queue state: the posted work; the one lock the engine's threads share.
std::mutex g_mutex;
std::vector<std::function<void()>> g_work;
}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(g_mutex);
  g_work.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(g_mutex);
    batch.swap(g_work);
  }
  for (auto& w : batch)
    if (w) w();
}

int MainThreadQueue::Pending() {
  std::lock_guard lock(g_mutex);
  return static_cast<int>(g_work.size());
}

}  // namespace eng
