#pragma once
// One floating number on screen: the seconds it has left (real time), its
// object, and the world point it rises from (seen anew each frame, so it
// stays over the struck actor while the camera moves), kept by the HUD
// service until it goes back to its pool.
#include "engine/core/GameObject.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace game {

struct FloatDigitItem {
  float LifeTime = 0;
  eng::Ref<eng::GameObject> ItemGo;
  eng::Vec3 WorldPos{0};
};

}  // namespace game
