#pragma once
// Whether the device has any network at all: an interface that is up and
// running, is not loopback and carries an address. Says nothing about
// whether a given server answers.
#include <optional>

namespace eng {

enum class NetworkReachability { NotReachable, ReachableViaLocalAreaNetwork };

class Reachability {
 public:
  static NetworkReachability Query();
  // Replaces the answer of Query (tests play a device without network);
  // nullopt returns to the real interfaces.
  static void SetOverride(std::optional<NetworkReachability> value);
};

}  // namespace eng
