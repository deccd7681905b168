#include "game/bot/FightBot.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/actors/ActorRoot.h"
#include "game/bot/BotView.h"

namespace game {

void FightBot::Update() {
  // The picture a person has: the camera the screen shows.
  _lastView = BotView::Look(Player.Get(), eng::Camera::Main());
  _lastStick = Unstick(BotBrain::Decide(_lastView, Settings, &_search));
  // The joystick's up is the arena's forward (+z).
  Finger.Steer({_lastStick.x, _lastStick.z});
}

eng::Vec3 FightBot::Unstick(eng::Vec3 stick) {
  const float dt = eng::Time::DeltaTime();
  if (eng::math::IsZero(stick) || !_lastView.HasSelf) {
    _heldFor = _sidestep = 0;
    return stick;
  }
  const eng::Vec3 side = _side * eng::Vec3(-stick.z, 0, stick.x);
  if (_sidestep > 0) {
    _sidestep -= dt;
    if (_sidestep <= 0) _heldFor = 0;
    return side;
  }
  if (_heldFor == 0) _heldFrom = _lastView.Self;
  _heldFor += dt;
  if (_heldFor < C_StuckWindow) return stick;
  const eng::Vec3 moved = _lastView.Self - _heldFrom;
  _heldFor = 0;
  if (glm::length(eng::Vec3(moved.x, 0, moved.z)) >= C_StuckMove) return stick;
  // Blocked: round it, the other way from last time.
  _side = -_side;
  _sidestep = C_SidestepTime;
  return -side;
}

void FightBot::OnDisable() { Finger.Lift(); }

}  // namespace game
