#include "game/bot/FightBot.h"

#include "engine/render/Camera.h"
#include "game/actors/ActorRoot.h"
#include "game/bot/BotView.h"

namespace game {

void FightBot::Update() {
  // The picture a person has: the camera the screen shows.
  _lastView = BotView::Look(Player.Get(), eng::Camera::Main());
  _lastStick = BotBrain::Decide(_lastView, Settings, &_search);
  // The joystick's up is the arena's forward (+z).
  Finger.Steer({_lastStick.x, _lastStick.z});
}

void FightBot::OnDisable() { Finger.Lift(); }

}  // namespace game
