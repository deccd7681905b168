/*
 * Runs a timed round in which each entry of Ducks is paired by index with a Swim that holds its
 * motion. Update moves a duck either along its circle or through its leap, then counts down the
 * clock. OnTap turns the nearest duck's swim into a leap, and Respawn gives it a new circle when
 * the leap is over.
 */
#include "game/home/MiniPondGame.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

DB_REGISTER_COMPONENT(MiniPondGame);

void MiniPondGame::Reflect(eng::TypeInfo& t) {
  MiniGameBase::Reflect(t);
  t.Field("Ducks", &MiniPondGame::Ducks).Field("PondRadius", &MiniPondGame::PondRadius);
}

void MiniPondGame::Respawn(Swim& s) {
  // With a pond radius of 3 the circles run from 0.8 to 2.6, clear of the rim and of the middle,
  // where dividing by the radius would spin the duck wildly.
  s.Radius = eng::Random::Range(0.8f, PondRadius - 0.4f);
  s.Angle = eng::Random::Range(0.f, 6.2831853f);
  s.Speed = eng::Random::Range(0.5f, 1.2f) * (eng::Random::Value() < 0.5f ? -1.f : 1.f);
  s.Leap = -1;
}

void MiniPondGame::Restart() {
  _timeLeft = C_RoundSeconds;
  _swims.assign(Ducks.size(), Swim{});
  for (Swim& s : _swims) Respawn(s);
  SetInfo("30秒");
}

void MiniPondGame::Update() {
  const float dt = eng::Time::DeltaTime();
  for (size_t i = 0; i < _swims.size() && i < Ducks.size(); ++i) {
    eng::GameObject* go = Ducks[i].Get();
    if (!go) continue;
    Swim& s = _swims[i];
    eng::Transform* tf = go->GetTransform();
    // Handled before the IsOver check, so a duck caught at the last moment still finishes its
    // leap.
    if (s.Leap >= 0) {
      // Up and away from the pond's middle, spinning, then back in.
      s.Leap += dt;
      const float k = s.Leap / C_LeapSeconds;
      eng::Vec3 out = s.From * (1 + 0.8f * k);
      tf->SetPosition({out.x, 3.2f * k * (1.4f - k), out.z});
      tf->Rotate(eng::Vec3(0, 720 * dt, 0), true);
      if (k >= 1) Respawn(s);
      continue;
    }
    if (IsOver()) continue;
    // Speed is distance per second, so dividing by the radius gives the turn: speed 1 at radius 2
    // is half a radian per second.
    s.Angle += s.Speed * dt / s.Radius;
    const eng::Vec3 p(std::cos(s.Angle) * s.Radius, 0.05f * std::sin(s.Angle * 7), std::sin(s.Angle) * s.Radius);
    tf->SetPosition(p);
    // Facing along the circle it paddles.
    const float dir = s.Speed > 0 ? 1.f : -1.f;
    tf->SetForward(eng::Vec3(-std::sin(s.Angle) * dir, 0, std::cos(s.Angle) * dir));
  }
  if (IsOver()) return;
  _timeLeft = std::max(0.f, _timeLeft - dt);
  // Rounded up, so 0.2 seconds left still shows 1, and 0 appears only as the round ends.
  SetInfo(std::to_string(static_cast<int>(std::ceil(_timeLeft))) + "秒");
  if (_timeLeft <= 0) EndRound("捞到 " + std::to_string(Score()) + " 只鸭子！");
}

bool MiniPondGame::DuckScreenPos(int i, eng::Vec2& out) const {
  if (i < 0 || i >= static_cast<int>(Ducks.size()) || i >= static_cast<int>(_swims.size())) return false;
  eng::GameObject* go = Ducks[static_cast<size_t>(i)].Get();
  eng::Camera* cam = eng::Camera::Main();
  if (!go || !cam || _swims[static_cast<size_t>(i)].Leap >= 0) return false;
  const eng::Vec3 s = cam->WorldToScreenPoint(go->GetTransform()->Position() + eng::Vec3(0, 0.3f, 0));
  out = {s.x, s.y};
  // A point behind the camera also projects to screen coordinates, so only a positive depth
  // counts.
  return s.z > 0;
}

void MiniPondGame::OnTap(eng::Vec2 screen) {
  int best = -1;
  // Distances are compared squared, so the limit is 12100. Shrinking it with each hit leaves the
  // nearest duck.
  float bestD = C_TapRadiusPx * C_TapRadiusPx;
  for (int i = 0; i < static_cast<int>(Ducks.size()); ++i) {
    eng::Vec2 p;
    if (!DuckScreenPos(i, p)) continue;
    const float d = glm::dot(p - screen, p - screen);
    if (d < bestD) {
      bestD = d;
      best = i;
    }
  }
  if (best < 0) return;
  Swim& s = _swims[static_cast<size_t>(best)];
  // From here DuckScreenPos refuses this duck until it respawns, so one catch cannot score twice.
  s.Leap = 0;
  s.From = Ducks[static_cast<size_t>(best)]->GetTransform()->Position();
  AddScore(1);
}

}  // namespace game
