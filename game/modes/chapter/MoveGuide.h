#pragma once
// Shows the HUD's hand hint (drag to move) while the player stands still,
// until the hint has been in view for Duration seconds in all.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/behaviour/MasterStateType.h"
#include "game/modes/chapter/PveLogic.h"

namespace game {

class PveLogic::MoveGuide {
 public:
  static constexpr float Duration = 10.0f;

  MoveGuide(PveLogic* owner, ActorRoot* master);
  ~MoveGuide() { Destroy(); }
  // Forgets the owner and stops listening to the player.
  void Destroy();

  bool HasCompleted() const { return _hasCompleted; }
  float ShowDuration() const { return _showDuration; }

 private:
  void OnSwitchState(MasterStateType st);

  PveLogic* _pveLogic = nullptr;
  eng::Ref<ActorRoot> _master;
  bool _hasCompleted = false;
  float _showDuration = 0;
  float _tempTime = 0;  // game time when the hint was last shown
  eng::Subscription _switchSub;
};

}  // namespace game
