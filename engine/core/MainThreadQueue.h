#pragma once
// Work posted from any thread, run on the main thread at the start of the
// next frame, in posting order.
#include <functional>

namespace eng {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  static void Drain();  // main loop only
  static int Pending();
};

}  // namespace eng
