#pragma once
// One floating number on screen: the seconds it has left (real time) and
// its object, kept by the HUD service until it goes back to its pool.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

struct FloatDigitItem {
  float LifeTime = 0;
  eng::Ref<eng::GameObject> ItemGo;
};

}  // namespace game
