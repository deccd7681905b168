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

namespace eng {
class TypeInfo;
}

namespace game {

class BattleLogic;

class BattleScene : public SceneInstance<BattleScene> {
 public:
  // The arena has its own scene: scene 2 carries the chapter controller.
  static constexpr int C_SceneIndex = 3;
  static constexpr const char* C_ScenePath = "Scenes/Battle";
  static constexpr int C_HomeSceneIndex = 1;
  static constexpr int C_StateHud = 0;
  static constexpr int C_StateOver = 1;
  static constexpr int C_StateDead = 2;
  static constexpr int C_StateWeapon = 3;
  static constexpr int C_StatePause = 4;
  static constexpr const char* C_LoadingTip = "正在加载!";
  static constexpr const char* C_BgMusic = "yazibgm";

  static void Reflect(eng::TypeInfo& t);
  void Start() override;

  // The run this scene plays; none in a scene authored without one.
  BattleLogic* Run() const { return _run.Get(); }

  void OnLeave();
  void OnOverImmediately();
  void OnDead();
  void OnOver();
  // The revive's moments: the video paid (the HUD is back), then the run
  // raises the fighter (BattleLogic::ReviveFighter).
  void OnReviveVideoPaid();
  // For callers outside the fight; the HUD's weapon button uses OnSelWeapon.
  void OnReqSwitchWeapon(std::function<void(int)> handler);
  void OnSwitchWeaponOver();
  void OnPause();
  void OnGoOn();
  void OnSelWeapon();
  // The switch window's answer: the weapon to try, or 0 for none.
  void OnSelWeaponOver(int weaponId);

  // True once the first wave has been asked to start.
  bool IsEntered() const { return _entered; }
  bool IsLeaving() const { return _leaving; }

 protected:
  // The run learns its scene before either starts.
  void OnCreate() override;

 private:
  eng::Routine EnterRoutine(bool continued);
  void ShowState(int stateId);
  void GiveSwitchHandler(std::function<void(int)> handler);
  // The windows call back through the handle the scene gives them here.
  void HandWindowsTheScene();

  eng::Ref<BattleLogic> _run;
  bool _entered = false;
  bool _leaving = false;
  eng::Subscription _resultSub;
};

}  // namespace game
