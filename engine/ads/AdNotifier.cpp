/*
 * Runs work on one thread while each sender waits: Send takes a numbered ticket, and Loop counts
 * finished work until that number is reached.
 */
#include "engine/ads/AdNotifier.h"

namespace eng {

// _thread is declared last, so the mutex, conditions and queue that Loop uses exist before it
// starts.
AdNotifier::AdNotifier() : _thread([this] { Loop(); }) {}

AdNotifier::~AdNotifier() {
  {
    std::lock_guard lock(_mutex);
    _stop = true;
  }
  _wake.notify_all();
  _thread.join();
}

void AdNotifier::Send(std::function<void()> work) {
  std::unique_lock lock(_mutex);
  _queue.push_back(std::move(work));
  uint64_t ticket = ++_sent;
  _wake.notify_one();
  // Work must not call Send itself, or the thread would wait for its own progress.
  _done.wait(lock, [&] { return _ran >= ticket; });
}

void AdNotifier::Loop() {
  std::unique_lock lock(_mutex);
  for (;;) {
    _wake.wait(lock, [&] { return _stop || !_queue.empty(); });
    // Reached only on stop with nothing queued, so work already sent still runs.
    if (_queue.empty()) return;
    auto work = std::move(_queue.front());
    _queue.pop_front();
    // Released so that the work runs without holding the mutex.
    lock.unlock();
    if (work) work();
    lock.lock();
    ++_ran;
    _done.notify_all();
  }
}

}  // namespace eng
