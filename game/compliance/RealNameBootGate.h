#pragma once
// The boot waits on the real-name check (installed into the boot scene when
// this module is linked). The check is keyed by the anonymous user id, which
// the analytics bridge owns: it hands it over through S_UserIdSource.
#include <functional>
#include <string>

namespace game {

class RealNameBootGate {
 public:
  static inline std::function<std::string()> S_UserIdSource;
  static void Run(std::function<void()> next);
};

}  // namespace game
