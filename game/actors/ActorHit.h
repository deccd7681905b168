#pragma once
// One blow on its way into ActorRoot::TakeHit, as the agents see it.
#include <string>

#include "engine/core/MathTypes.h"
#include "game/actors/ActorType.h"

namespace game {

struct ActorHit {
  eng::Vec3 Point{0};    // world position where the hit shows
  eng::Vec3 Impulse{0};  // blow direction, attacker to target, not normalised
  float AtkXZForce = 0;
  float AtkYForce = 0;
  int Damage = 0;        // as dealt; agents may lower what lands
  bool IsCrit = false;
  std::string BehitAniName;
  ActorType AttakerType = ActorType::None;
  // What a pan holder sounds like under this blow ("701_Defend" a block,
  // "701_BeHit" broken through); empty: silent. Each attack knows its own.
  std::string PanSound;
};

}  // namespace game
