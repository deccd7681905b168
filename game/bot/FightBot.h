#pragma once
// A player-side controller that plays a fight the way a person does: each
// frame it looks at the screen (BotView), decides on the stick (BotBrain)
// and moves a finger on the on-screen joystick (VirtualFinger). It never
// calls into the actors; the input service and the mode controller carry
// its finger to the character like any touch. Used by the combat lab, the
// autoplayer and balance runs.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/bot/BotBrain.h"
#include "game/bot/VirtualFinger.h"

namespace game {

class ActorRoot;

class FightBot : public eng::Component {
 public:
  eng::Ref<ActorRoot> Player;  // the character it plays
  BotSettings Settings;
  VirtualFinger Finger;

  void Update() override;
  void OnDisable() override;

  // The stick it chose last (world x, z; zero = let go), for tools.
  eng::Vec3 LastStick() const { return _lastStick; }
  // What it saw last, for the autoplayer's log.
  const BotView& LastView() const { return _lastView; }

 private:
  eng::Vec3 _lastStick{0};
  BotView _lastView;
  BotSearch _search;
};

}  // namespace game
