#pragma once
// The ad network's notification thread. Send runs the work there and waits
// until it has run, so notifications keep their order and reach the
// listener's queue within the frame that caused them.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class AdNotifier {
 public:
  AdNotifier();
  ~AdNotifier();
  AdNotifier(const AdNotifier&) = delete;
  AdNotifier& operator=(const AdNotifier&) = delete;

  void Send(std::function<void()> work);
  std::thread::id ThreadId() const { return _thread.get_id(); }

 private:
  void Loop();

  std::mutex _mutex;
  std::condition_variable _wake;
  std::condition_variable _done;
  std::deque<std::function<void()>> _queue;
  uint64_t _sent = 0;
  uint64_t _ran = 0;
  bool _stop = false;
  std::thread _thread;
};

}  // namespace eng
