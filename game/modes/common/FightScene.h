#pragma once
// What both fight scenes (the chapter's PveScene, the endless BattleScene)
// are to the windows they open: the operations the HUD, death, result and
// pause windows call through the handle the scene hands them (their Scene),
// and what both scenes share: their run, their UI states, the end of
// loading, going on after a pause and leaving. Each scene answers pausing,
// the weapon button, a paid revive and a run given up by its own rules.
//
// UI states: 0 HUD, 1 result, 2 death (the revive offer), 3 weapon, 4 pause.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class FightRun;

class FightScene : public eng::Component {
 public:
  static constexpr int C_HomeSceneIndex = 1;
  static constexpr int C_StateHud = 0;
  static constexpr int C_StateOver = 1;
  static constexpr int C_StateDead = 2;
  static constexpr int C_StateWeapon = 3;
  static constexpr int C_StatePause = 4;
  static constexpr const char* C_LoadingTip = "正在加载!";
  static constexpr const char* C_BgMusic = "yazibgm";

  // The run the scene plays (the one authored as its "Run"); none in a
  // scene authored without one.
  virtual FightRun* Run() const = 0;

  virtual void OnPause() = 0;
  // Back to the window before the pause or weapon window, the fight on.
  void OnGoOn();
  virtual void OnSelWeapon() = 0;
  // The weapon window's answer: the chosen weapon (0: none) taken, then
  // back to the HUD with the fight on.
  void OnSelWeaponOver(int weaponId);
  // The revive video paid.
  virtual void OnReviveVideoPaid() = 0;
  // The revive refused, cancelled or timed out.
  virtual void OnOver() = 0;
  // Home, the run counted as a battle; the first ask counts (the result
  // window and the run may both ask).
  void OnLeave();
  // Home at once: nothing paid or counted, the run cache kept.
  void OnOverImmediately();

  // True once the first wave has been asked to start.
  bool IsEntered() const { return _entered; }
  bool IsLeaving() const { return _leaving; }

 protected:
  void ShowState(int stateId);
  // The pause and weapon menus open only while a wave runs and the player
  // is not dying.
  bool CanOpenFightMenu() const;
  // The loading overlay's last step: at 0.5 for a frame, then the fight's
  // music on, the overlay gone, and a frame more.
  eng::Routine FinishLoading();

  bool _entered = false;
  bool _leaving = false;
};

}  // namespace game
