#pragma once
// One numbered UI state of a scene: the windows shown together.
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

struct UIState {
  int StateId = 0;
  std::vector<eng::Ref<eng::GameObject>> ShowWndList;  // switched on in this order
};

}  // namespace game
