#pragma once
// The end of a wave should not turn into a search: once a wave has been
// down to its last C_Last ducks for C_After seconds of fight, they are
// called to the player (NpcAgent::CallToPlayer: no more idling, half as
// fast again). Both fight modes feed it their ducks every frame of a
// running wave and reset it when a wave starts.
#include <vector>

#include "engine/core/Object.h"

namespace game {

class ActorRoot;

class LastDucksCall {
 public:
  static constexpr int C_Last = 2;
  static constexpr float C_After = 5;

  void Reset();
  // ducks: the wave's ducks still in the scene (dying ones are not counted);
  // waveTotal: how many the wave had. True on the frame it calls them.
  bool Update(float dt, const std::vector<eng::Ref<ActorRoot>>& ducks, int waveTotal);
  bool Called() const { return _called; }

 private:
  float _since = 0;
  bool _called = false;
};

}  // namespace game
