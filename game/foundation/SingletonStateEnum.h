#pragma once

namespace game {

// Life state of a registered service.
struct SingletonStateEnum {
  static constexpr int Undefine = 0;    // not registered
  static constexpr int Creating = 1;    // Initialize is running
  static constexpr int Normal = 2;      // registered and usable
  static constexpr int Destroying = 3;  // tearing down
};

}  // namespace game
