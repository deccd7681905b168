/*
 * Plays a throwing round on top of the base class's score and result panel. Restart fills the
 * brick count, OnTap launches one brick, and Update moves target and brick until the landing is
 * scored. A _flight below 0 means that no brick is in the air, so throws cannot overlap.
 */
#include "game/home/MiniBrickGame.h"

#include <cmath>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

DB_REGISTER_COMPONENT(MiniBrickGame);

void MiniBrickGame::Reflect(eng::TypeInfo& t) {
  MiniGameBase::Reflect(t);
  t.Field("Target", &MiniBrickGame::Target)
      .Field("Brick", &MiniBrickGame::Brick)
      .Field("TargetDistance", &MiniBrickGame::TargetDistance)
      .Field("TargetSwing", &MiniBrickGame::TargetSwing)
      .Field("TargetSpeed", &MiniBrickGame::TargetSpeed);
}

// Both edges count as hits: 0.3 gives 3 points, -0.5 gives 1 and 1.2 gives 0.
int MiniBrickGame::PointsAt(float targetX) {
  const float d = std::fabs(targetX);
  if (d <= C_BullHalfWidth) return 3;
  return d <= C_BoardHalfWidth ? 1 : 0;
}

float MiniBrickGame::TargetX() const { return TargetSwing * std::sin(_phase); }

void MiniBrickGame::Restart() {
  _bricksLeft = C_Bricks;
  _flight = -1;
  _phase = 0;
  if (eng::GameObject* b = Brick.Get()) b->SetActive(false);
  ShowLeft();
}

void MiniBrickGame::ShowLeft() { SetInfo("砖头 x" + std::to_string(_bricksLeft)); }

void MiniBrickGame::OnTap(eng::Vec2) {
  if (_flight >= 0 || _bricksLeft <= 0) return;
  _bricksLeft--;
  _flight = 0;
  if (eng::GameObject* b = Brick.Get()) b->SetActive(true);
  ShowLeft();
}

void MiniBrickGame::Update() {
  const float dt = eng::Time::DeltaTime();
  _phase += TargetSpeed * dt;
  if (eng::GameObject* t = Target.Get()) t->GetTransform()->SetPosition({TargetX(), 0, TargetDistance});
  if (_flight < 0) return;
  _flight += dt;
  // Halfway, at 0.35 seconds, k is 0.5: the brick is 1.65 high and, with a distance of 8, 3.85
  // ahead.
  const float k = std::min(1.f, _flight / C_FlightSeconds);
  if (eng::GameObject* b = Brick.Get()) {
    // Straight ahead in an arc, tumbling.
    b->GetTransform()->SetPosition({0, 1.0f + 2.2f * k * (1 - k) + 0.2f * k, TargetDistance * k - 0.3f * k});
    b->GetTransform()->Rotate(eng::Vec3(540 * dt, 0, 0), false);
  }
  if (k < 1) return;
  _flight = -1;
  if (eng::GameObject* b = Brick.Get()) b->SetActive(false);
  // Scored from the target's place at landing, not at the tap, so the player has to lead it.
  AddScore(PointsAt(TargetX()));
  // Checked after the landing, so the last brick's points are in the total.
  if (_bricksLeft <= 0) EndRound("10块砖头得了 " + std::to_string(Score()) + " 分！");
}

}  // namespace game
