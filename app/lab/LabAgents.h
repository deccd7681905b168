#pragma once
// Stand-ins for the player's and the ducks' behaviour in the combat lab,
// until the real state machines exist: they push their actor when a hit
// lands, play the hit and dying animations and end the death after 2 s.
// The duck walks to the player and swings when in reach.
#include <string>

#include "engine/core/Object.h"
#include "game/actors/ActorAgent.h"

namespace game {
class ActorRoot;
}

namespace app {

class LabMode;

class LabActorAgent : public game::ActorAgent {
 public:
  // A blow stuns until the push has carried the body to rest, 2 s at most;
  // blows during the stun hurt but neither push nor prolong it.
  static constexpr float C_MaxHitTime = 2.f;
  static constexpr float C_DyingTime = 2.f;

  eng::Ref<game::ActorRoot> Owner;

  void OnTakeHit(const game::ActorHit& hit, int& damage) override;
  void EnterDying() override;
  void Update() override;

 protected:
  // Claims the actor for kind and fills the slot.
  void Claim(game::ActorType kind);
  virtual void Think(float dt) {}
  // The hit stun is over.
  virtual void OnRecovered() {}
  void PlayState(const std::string& state, bool restart = false);
  bool InHit() const { return _inHit; }
  bool Dying() const { return _dying; }

 private:
  bool _inHit = false;
  float _hitTime = 0;
  float _dieLeft = 0;
  bool _dying = false;
  bool _deathTold = false;
};

class LabPlayerAgent : public LabActorAgent {
 public:
  void Awake() override;
  void OnBorn(const std::string& name) override;
  void EnterDying() override;
  // Walk one frame along dir (unit, ground plane), or stand.
  void Walk(eng::Vec3 dir);
  bool CanAct() const { return !Dying() && !InHit(); }
};

// Born (2 s still), idle 0.5-2 s, chase into reach, wind up 0.5-0.8 s
// (1-2 s with the pan), swing once, idle again.
class LabDuckAgent : public LabActorAgent {
 public:
  void Awake() override;
  void OnBorn(const std::string& name) override;
  void EnterDying() override;

 protected:
  void Think(float dt) override;
  void OnRecovered() override { Enter(Phase::Idle); }

 private:
  enum class Phase { Born, Idle, Chase, PreAttack, Attack };
  void Enter(Phase p);
  Phase _phase = Phase::Born;
  float _timer = 2;
  bool _swingOver = false;
};

}  // namespace app
