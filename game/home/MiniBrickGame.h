#pragma once
// Mini-game "扔砖头": ten bricks at a target sliding to and fro across the
// yard. A tap throws; a brick that lands while the target is in front
// scores, three points in the bull's-eye and one on the board.
#include <vector>

#include "game/home/MiniGameBase.h"

namespace game {

class MiniBrickGame : public MiniGameBase {
 public:
  static constexpr int C_Bricks = 10;
  static constexpr float C_FlightSeconds = 0.7f;
  static constexpr float C_BoardHalfWidth = 0.9f;
  static constexpr float C_BullHalfWidth = 0.3f;

  eng::Ref<eng::GameObject> Target;
  eng::Ref<eng::GameObject> Brick;  // the flying brick (hidden between throws)
  float TargetDistance = 8;
  float TargetSwing = 3;  // how far to each side it slides
  float TargetSpeed = 1.6f;  // radians of its swing per second

  static void Reflect(eng::TypeInfo& t);
  void Update() override;
  void OnTap(eng::Vec2 screen) override;

  int BricksLeft() const { return _bricksLeft; }
  bool IsFlying() const { return _flight >= 0; }
  float TargetX() const;
  // The points for a brick landing with the target at x.
  static int PointsAt(float targetX);

 protected:
  void Restart() override;

 private:
  void ShowLeft();
  int _bricksLeft = 0;
  float _flight = -1;
  float _phase = 0;
};

}  // namespace game
