#include "game/bot/FightBot.h"

#include "game/actors/ActorRoot.h"
#include "game/bot/BotView.h"

namespace game {

void FightBot::Update() {
  const BotView view = BotView::Look(Player.Get(), ViewRadius);
  _lastStick = BotBrain::Decide(view, Settings);
  // The joystick's up is the arena's forward (+z).
  Finger.Steer({_lastStick.x, _lastStick.z});
}

void FightBot::OnDisable() { Finger.Lift(); }

}  // namespace game
