#pragma once
// Agent of a destructible scene unit: never pushed, a home unit heals itself
// after a quiet spell, and a destroyed unit bursts into fragments before it
// goes.
#include "engine/core/Object.h"
#include "engine/physics/MeshFracture.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/UnitType.h"

namespace eng {
class TypeInfo;
}

namespace game {

class UnitAgent : public ActorAgent {
 public:
  eng::Ref<ActorRoot> Owner;
  UnitType UType = UnitType::Obstacle;
  float HealCDTime = 10;         // seconds without a hit before healing
  int TakeHitRatioByMaster = 100;  // authored, not consulted
  float HealInterval = 2;
  float HealMaxHpRatio = 0.01f;
  float _healIntervalWaitedTime = 0;
  float _healCdWaitedTime = 0;

  static void Reflect(eng::TypeInfo& t);
  void Awake() override;
  void Update() override;

  // Restarts the quiet spell; damage and position are left alone.
  void OnTakeHit(const ActorHit& hit, int& damage) override;
  void OnWillDie();
  void OnExplosion(float elapsed, eng::FractureState state);
};

}  // namespace game
