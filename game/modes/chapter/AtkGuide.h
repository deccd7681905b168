#pragma once
// Has the player say "试试松手攻击！" (try letting go to attack!) after more
// than ShowGuideDelayTime seconds of moving with a duck in reach, until the
// player has attacked MaxAtkCnt times.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/behaviour/MasterStateType.h"
#include "game/modes/chapter/PveLogic.h"

namespace game {

class PveLogic::AtkGuide {
 public:
  static constexpr const char* C_Dialog = "试试松手攻击！";
  static constexpr int MaxAtkCnt = 5;
  static constexpr float CheckEnemyInterval = 0.5f;
  static constexpr float ShowGuideDelayTime = 2.0f;
  static constexpr float C_DialogTime = 3.0f;  // how long the bubble stays

  // Starts its routine on the owner.
  AtkGuide(PveLogic* owner, ActorRoot* master);
  ~AtkGuide() { Destroy(); }
  void Destroy();

  bool HasCompleted() const { return _hasCompleted; }
  int HasAtkCnt() const { return _hasAtkCnt; }
  int ShownCnt() const { return _shownCnt; }

 private:
  void OnSwitchState(MasterStateType st);
  eng::Routine Run();

  PveLogic* _pveLogic = nullptr;
  eng::Ref<ActorRoot> _master;
  bool _hasCompleted = false;
  bool _isTiming = false;
  int _hasAtkCnt = 0;
  int _shownCnt = 0;
  eng::Subscription _switchSub;
  eng::RoutineHandle _routine;
};

}  // namespace game
