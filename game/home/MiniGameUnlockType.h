#pragma once
// How a mini-game opens (UnlockType of a mini-game button).
#include <cstdint>

namespace game {

enum class MiniGameUnlockType : int32_t {
  None = 0,         // free
  AdJustOnce = 1,   // one paid ad opens it for good
  AdEveryOnce = 2,  // a paid ad before every visit
};

}  // namespace game
