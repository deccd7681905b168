#pragma once
// Mini-game "捞鸭子": thirty seconds to tap ducks out of a pond. The ducks
// paddle in circles; a tapped duck leaps out of the water (one point) and a
// new one swims in.
#include <vector>

#include "game/home/MiniGameBase.h"

namespace game {

class MiniPondGame : public MiniGameBase {
 public:
  static constexpr float C_RoundSeconds = 30;
  static constexpr float C_TapRadiusPx = 110;
  static constexpr float C_LeapSeconds = 0.8f;

  std::vector<eng::Ref<eng::GameObject>> Ducks;
  float PondRadius = 3;

  static void Reflect(eng::TypeInfo& t);
  void Update() override;
  void OnTap(eng::Vec2 screen) override;

  float TimeLeft() const { return _timeLeft; }
  // Where a duck is on screen now (for taps and tests); false when leaping.
  bool DuckScreenPos(int i, eng::Vec2& out) const;

 protected:
  void Restart() override;

 private:
  struct Swim {
    float Radius = 1, Angle = 0, Speed = 1;
    float Leap = -1;  // seconds into a leap; < 0 while swimming
    eng::Vec3 From{0};
  };
  void Respawn(Swim& s);
  std::vector<Swim> _swims;
  float _timeLeft = 0;
};

}  // namespace game
