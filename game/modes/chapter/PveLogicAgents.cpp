// The controller's calls that need the concrete behaviour agents.
#include "game/actors/ActorRoot.h"
#include "game/behaviour/BossAgent.h"
#include "game/behaviour/MasterAgent.h"
#include "game/modes/chapter/AtkGuide.h"
#include "game/modes/chapter/MoveGuide.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/common/FightActors.h"

namespace game {

void PveLogic::SwitchMasterToIdle() { FightActors::SwitchToIdle(_master.Get()); }

void PveLogic::SetBossAttackCd(float seconds) {
  // With no boss, or one whose agent is of another type, the call changes nothing.
  if (ActorRoot* b = _boss.Get())
    if (auto* agent = dynamic_cast<BossAgent*>(b->BossAgent.Get())) agent->AttackCd = seconds;
}

void PveLogic::OnCompleteIntro() {
  ActorRoot* m = _master.Get();
  if (!m) return;
  // Removes guides from an earlier call first, so a repeated intro event never leaves two sets at
  // work.
  DestroyGuides();
  _moveGuide = std::make_unique<MoveGuide>(this, m);
  _atkGuide = std::make_unique<AtkGuide>(this, m);
}

void PveLogic::DestroyGuides() {
  // Both guides get Destroy before either object is freed; calling this again with none left does
  // nothing.
  if (_moveGuide) _moveGuide->Destroy();
  if (_atkGuide) _atkGuide->Destroy();
  _moveGuide.reset();
  _atkGuide.reset();
}

}  // namespace game
