#pragma once
// The controller of one chapter run, in the chapter scene: common's FightRun
// with the chapter's rules. It prepares the
// player (fresh from the profile, or restored from the run cache), plays the
// chapter's levels one after another from their PveLevelCfg rows, spawns each
// level's ducks at the map's spawn points, offers three buffs between levels,
// sets up the boss, reacts to the deaths of ducks, boss and player, pauses
// and resumes the fight, keeps the run cache current and, at the end, raises
// ResultEvent with how the run ended. Its RunReward pays the coins once, when
// the result is decided (here for a win, by the scene for a lost run given up).
//
// Its PveScene owns it and drives it: PveId, then LoadMasterSession (or
// LoadMasterByCache), then EnterStateSession with the first level to play.
// All three are routines the caller waits for. The run reports the player's
// death, the win and a dead end back to that scene (Scene).
//
// Run states (IsLevelRunning is true only while fighting or boss only):
//   Loading -> Fighting <-> Paused
//   Fighting -> Between levels -> Fighting       (a level cleared)
//   Fighting -> Boss only -> Finished            (last level cleared, boss lives)
//   Fighting / Boss only -> Dead -> Fighting     (revived)
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/config/BuffCfgEntry.h"
#include "game/foundation/SceneInstance.h"
#include "game/modes/chapter/PveOverParam.h"
#include "game/modes/common/FightRun.h"

namespace eng {
class Transform;
class TypeInfo;
class VirtualCamera;
}  // namespace eng

namespace game {

class ActorRoot;
class IPveMainWnd;
class PveLevelCfgEntry;
class PveNpcPoints;
class PveScene;
class UIBossBar;
struct PveCacheStorage;

class PveLogic : public SceneInstance<PveLogic, FightRun> {
 public:
  // The first-play guides (MoveGuide.h, AtkGuide.h), made when the intro
  // completes.
  class MoveGuide;
  class AtkGuide;

  static constexpr const char* C_ActorLvErrorLog = "角色等级数值配置错误！";
  static constexpr const char* C_BeginTipWave = "第 <Color=White>{0}</Color> 波";
  static constexpr const char* C_BeginTipLeft = "剩 <Color=White>{0}</Color> 波";
  static constexpr const char* C_MainWndName = "UIPveMainWnd";

  eng::Ref<PveScene> Scene;  // handed over by the scene that owns the run
  // The spawn points of the chapter's map, handed over by the scene once it
  // has put the map in.
  eng::Ref<PveNpcPoints> NpcPoints;

  // The scene's boss is authored as "Boss" (the rest: FightRun).
  eng::Event<int> LevelEndEvent;              // the last duck of a level died
  eng::Event<> ShowUseRecommendWeaponGuideEvent;  // point at the weapon button
  // How the run ended: on the player's death (what giving up would pay) and
  // on the win, before the result window shows.
  eng::Event<const PveOverParam&> ResultEvent;

  static void Reflect(eng::TypeInfo& t);
  PveLogic();
  ~PveLogic() override;
  void OnCreate() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  eng::Routine LoadMasterSession();
  eng::Routine LoadMasterByCache();
  eng::Routine EnterStateSession(int levelId);

  void OnCompleteIntro();
  // The recommended-weapon check at once (the weapon window closed without
  // a choice).
  void TryShowUseRecommendWeaponGuide();
  // The player's state machine back to standing (after a weapon change).
  void SwitchMasterToIdle();

  // --- what the actors ask of the running mode ---
  void SetBoss(ActorRoot* boss) { _boss = eng::Ref<ActorRoot>(boss); }
  // None once it died, or when a restored run says it was beaten.
  ActorRoot* Boss() const override { return _boss.Get(); }
  UIBossBar* BossBar() const { return _bossBar.Get(); }
  // The chapter; written by the scene flow before any routine runs.
  int PveId() const override { return _pveId; }
  void SetPveId(int pveId) { _pveId = pveId; }
  void SetCurLevelId(int levelId) { _curLevelId = levelId; }

  // --- state the windows, the guides and tests read ---
  int TotalLvCnt() const { return _totalLvCnt; }
  const PveLevelCfgEntry* CurLevelCfg() const { return _curPveLevelCfgEntry; }
  // The fight HUD, fetched from the window service ("UIPveMainWnd") at the
  // first level start unless one was set before; none once it is destroyed.
  IPveMainWnd* MainWnd() const;
  void SetMainWnd(eng::Component* wnd) { SetHud(wnd); }
  MoveGuide* GetMoveGuide() const { return _moveGuide.get(); }
  // The last result raised (none before the first death or the win).
  const PveOverParam& Result() const { return _result; }
  AtkGuide* GetAtkGuide() const { return _atkGuide.get(); }

  // The number of levels of a chapter (consecutive rows from level 1).
  static int CountLevels(int pveId);

 protected:
  const char* LogName() const override { return "PveLogic"; }
  eng::Vec3 SpawnPos(int weaponCode) override;
  void RecordSelBuff(const BuffCfgEntry& row, int mult) override;
  void RecordWeapon(int weaponId) override;
  void OnNPCDie(ActorRoot* npc) override;
  void OnMasterDie(ActorRoot* master) override;
  void ShowLevelNumber() override;
  // The ducks back at their points and on, the boss on.
  eng::Routine AfterRevive() override;
  // The boss, the ducks and the player.
  void GoOnFighters() override;
  void ShowBeginTip() override;

 private:
  eng::Routine SetupBoss();
  eng::Routine BetweenLevels();

  void OnBossDie(ActorRoot* boss);
  void DoNextLevel();
  void FinishPve();
  void LeaveScene();
  void HandMasterInput(eng::Vec3 dir);
  void SetBossAttackCd(float seconds);
  void RaiseResult(bool finished, int rewardCoinCnt);
  void DestroyGuides();

  eng::Ref<ActorRoot> _boss;
  eng::Ref<class UIBossBar> _bossBar;
  int _pveId = 101;
  int _totalLvCnt = 0;
  const PveLevelCfgEntry* _curPveLevelCfgEntry = nullptr;
  bool _isContinued = false;  // the player came from the run cache
  bool _isFinished = false;
  float _showUseRecommendWeaponGuideDelayTime = 10;
  PveOverParam _result;
  std::unique_ptr<MoveGuide> _moveGuide;
  std::unique_ptr<AtkGuide> _atkGuide;
  eng::Subscription _introSub;
};

}  // namespace game
