#pragma once
// The controller of an endless run, in the battle scene: common's FightRun
// with the endless rules. It prepares the
// player (fresh from the profile, or restored from the run cache), plays
// numbered waves from the LevelCfg table, spawns each wave's ducks in up to
// four groups at random places of the arena, offers three buffs between
// waves, unlocks weapons earned by clearing waves, keeps the run cache at
// each wave start, and hands the player's death to BattleScene.
//
// Its BattleScene owns it and drives it: LoadMasterSession (or
// LoadMasterByCache), then EnterStateSession with the wave to start at; all
// are routines the caller waits for. The run reports the player's fall and a
// dead end back to that scene (Scene).
//
// Run states (IsLevelRunning only while fighting):
//   Loading -> Intro -> Fighting -> Cleared -> Intro ...
//   Fighting <-> Paused;  Fighting -> Dead -> Fighting (revived) or Intro
//   (revived after the last duck died meanwhile).
// Past the table's last row the waves go on counting with that row.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/actors/ModeController.h"
#include "game/config/BuffCfgEntry.h"
#include "game/foundation/SceneInstance.h"
#include "game/modes/common/FightRun.h"
#include "game/modes/endless/BattleGuides.h"
#include "game/modes/endless/BattleOverParam.h"

namespace eng {
class Transform;
class TypeInfo;
class VirtualCamera;
}  // namespace eng

namespace game {

class ActorRoot;
class BattleScene;
class IBattleWnd;
class LevelCfgEntry;

class BattleLogic : public SceneInstance<BattleLogic, FightRun> {
 public:
  static constexpr const char* C_BeginTip = "第 <Color=White>{0}</Color> 波";
  static constexpr const char* C_BattleWndName = "UIBattleWnd";
  static constexpr float C_BornHalf = 9;         // ducks are born in [-9, 9) on x and z

  eng::Ref<BattleScene> Scene;  // handed over by the scene that owns the run

  // How the run ended, raised when the player falls (before the death window).
  eng::Event<const BattleOverParam&> ResultEvent;

  static void Reflect(eng::TypeInfo& t);
  void OnCreate() override;
  void Update() override;

  eng::Routine LoadMasterSession();
  eng::Routine LoadMasterByCache();
  eng::Routine EnterStateSession(int levelId);

  // --- state the windows and tests read ---
  const LevelCfgEntry* CurLevelCfg() const { return _curLevelCfgEntry; }
  int CfgMaxLevelId() const { return _cfgMaxLevelId; }
  bool IsHandGuideShown() const { return _guides.IsHandGuideShown(); }
  bool IsAtkHintPending() const { return _guides.IsAtkHintPending(); }
  // A buff card or another window than the HUD is up, waiting for the
  // player: the stick and keys do not reach the player meanwhile.
  bool IsWindowWaiting() const;
  // The fight HUD, fetched from the window service ("UIBattleWnd") at the
  // first wave start unless one was set before.
  IBattleWnd* BattleWnd() const;
  void SetBattleWnd(eng::Component* wnd) { SetHud(wnd); }
  // The last result raised; its reward is paid once, when the run is over.
  const BattleOverParam& Result() const { return _result; }
  // The row of a wave; past the table's end the last row stands in for
  // every later wave (the first miss marks where the table ended).
  const LevelCfgEntry* LevelRow(int levelId);

 protected:
  const char* LogName() const override { return "BattleLogic"; }
  eng::Vec3 SpawnPos(int weaponCode) override;
  void RecordSelBuff(const BuffCfgEntry& row, int mult) override;
  // Before the first wave start there is no run to resume; that start
  // records the weapon held.
  void RecordWeapon(int weaponId) override;
  void OnNPCDie(ActorRoot* npc) override;
  void OnMasterDie(ActorRoot* master) override;
  void ShowLevelNumber() override;
  // The wave goes on (or again in full when it died out meanwhile; nothing
  // when the player fell between waves).
  eng::Routine AfterRevive() override;
  // The ducks, and the player standing.
  void GoOnFighters() override;
  void ShowBeginTip() override;

 private:
  eng::Routine NextLevelSession();
  void CheckUnlockWeapon(int clearedLevel);
  void DoNextLevel();
  void Leave();
  static eng::Vec3 RandomBornPos();

  const LevelCfgEntry* _curLevelCfgEntry = nullptr;
  BattleGuides _guides;
  int _cfgMaxLevelId = 0;
  BattleOverParam _result;
};

}  // namespace game
