#pragma once
// The one rescue task slot's state, stored as its integer value.
#include <cstdint>

namespace game {

enum class RescueTaskState : int32_t {
  None = 0,          // no slot (never produced)
  CanGet = 1,        // a task can be taken
  InTask = 2,        // running until its completion time
  CanGetReward = 3,  // done; the reward waits to be collected
};

}  // namespace game
