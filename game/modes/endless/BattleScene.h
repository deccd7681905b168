#pragma once
// The endless battle scene's flow. At start it begins a fresh run or
// resumes the cached one (ToBattleParam::Shared()), shows the loading overlay
// while its run (the BattleLogic authored as "Run") prepares the player, and
// switches the scene's UI states for death, revive, pause, weapon switching
// and the end of the run. It hands the result the run raises
// (BattleLogic::ResultEvent) to the over window. The run and the windows get
// a handle to the scene (and the switch window one to the run) when it is
// created and when it starts.
//
// UI states: 0 HUD, 1 over, 2 death, 3 weapon switch, 4 pause.
// A run ends by OnLeave (paid and counted), OnOverImmediately (quit from the
// pause window: nothing paid, the cache kept) or a wave without ducks.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/foundation/SceneInstance.h"
#include "game/modes/common/FightScene.h"
#include "game/modes/endless/BattleLogic.h"

namespace eng {
class TypeInfo;
}

namespace game {

class BattleScene : public SceneInstance<BattleScene, FightScene> {
 public:
  // The arena has its own scene: scene 2 carries the chapter controller.
  static constexpr int C_SceneIndex = 3;
  static constexpr const char* C_ScenePath = "Scenes/Battle";

  static void Reflect(eng::TypeInfo& t);
  void Start() override;

  BattleLogic* Run() const override;

  void OnDead();
  void OnOver() override;
  // The revive's moments: the video paid (the HUD is back), then the run
  // raises the fighter (BattleLogic::ReviveFighter).
  void OnReviveVideoPaid() override;
  // For callers outside the fight; the HUD's weapon button uses OnSelWeapon.
  void OnReqSwitchWeapon(std::function<void(int)> handler);
  void OnSwitchWeaponOver();
  void OnPause() override;
  void OnSelWeapon() override;

 protected:
  // The run learns its scene before either starts.
  void OnCreate() override;

 private:
  eng::Routine EnterRoutine(bool continued);
  void GiveSwitchHandler(std::function<void(int)> handler);
  // The windows call back through the handle the scene gives them here.
  void HandWindowsTheScene();

  eng::Ref<BattleLogic> _run;
  eng::Subscription _resultSub;
};

}  // namespace game
