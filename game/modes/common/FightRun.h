#pragma once
// The run skeleton both fight modes share, as the mode controller they are:
// the player and its start, the ducks of the current wave (spawned group by
// group, counted down as they die), the three-buff choice between waves, the
// fighters paused and resumed, the last ducks called in, the cameras and the
// run's reward. A mode fills in its own rules through a few hooks: where a
// duck is born, which cache keeps a chosen buff, how the HUD shows what is
// left, what its deaths do, which fighters go on after a pause and the name
// its logs carry. The level rows, the
// result and the flow between waves stay with the mode (PveLogic, BattleLogic).
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/config/BuffCfgEntry.h"
#include "game/modes/common/FightActors.h"
#include "game/modes/common/IFightHud.h"
#include "game/modes/common/LastDucksCall.h"
#include "game/modes/common/RunReward.h"
#include "game/persistence/BuffSelInfo.h"

namespace eng {
class Transform;
class VirtualCamera;
}  // namespace eng

namespace game {

class FightRun : public ModeController {
 public:
  static constexpr const char* C_NextLevelErrorLog = "下一波配置错误0 NPC!";
  static constexpr const char* C_PassTip = "通过！";

  // --- scene references (the player is authored as "Master") ---
  eng::Ref<eng::Transform> CameraTf;
  eng::Ref<eng::VirtualCamera> CMIdle;
  eng::Ref<eng::VirtualCamera> CMMove;

  // --- the run ---
  std::vector<eng::Ref<ActorRoot>> NPCList;  // living ducks of the wave, in spawn order
  LastDucksCall _lastDucks;                   // the wave's last ducks come once it drags
  int TotalKillNPCCnt = 0;                    // ducks of fully cleared waves
  int ExtGotCoinCnt = 0;                      // coins from coin buffs

  // The shared fields, for the concrete controller's Reflect.
  template <class R>
  static void ReflectShared(eng::TypeInfo& t) {
    t.Field("Master", &R::_master).Field("CameraTf", &R::CameraTf).Field("CMIdle", &R::CMIdle).Field("CMMove", &R::CMMove);
  }

  ActorRoot* Master() const override { return _master.Get(); }
  void SetMaster(ActorRoot* m) { _master = eng::Ref<ActorRoot>(m); }
  bool IsLevelRunning() const override { return _isLevelRunning; }
  int CurLevelId() const override { return _curLevelId; }
  // The weapon lent for this run (0: none), handed in by the scene before
  // the player is loaded.
  void SetTryWeaponId(int weaponId) { _tryWeaponId = weaponId; }
  void CtrCMToIdle() override;
  void CtrCMToMove() override;

  // --- state the windows and tests read ---
  int CurLevelNPCTotalCnt() const { return _curLevelNPCTotalCnt; }
  int CurLevelNPCCnt() const { return _curLevelNPCCnt; }
  float CurLevelNPCAttrFactor() const { return _curLvelNPCAttrFactor; }
  // From a wave's clear until the next wave runs.
  bool IsBetweenLevels() const { return _isBetweenLevels; }
  // The fighter gets up after a paid revive (the scene asks once the
  // revival has shown): the player up again where the fight began, then the
  // mode's fighters go on (AfterRevive).
  void ReviveFighter();
  // The fight stopped (the pause window, the weapon window): every fighter
  // paused.
  void DoLogicPause();
  // A weapon chosen in the fight: the player takes it at its profile level
  // and stands idle, and the mode's run cache keeps it.
  void SwitchMasterWeapon(int weaponId);
  // The fight on again: the mode's fighters on, the HUD's count back, the
  // wave running.
  void DoLogicGoOn();
  // Pays the run's coins once, when its result is decided.
  RunReward& Reward() { return _reward; }
  // The fight HUD, fetched from the window service at the first wave start
  // unless one was set before; none once it is destroyed.
  IFightHud* Hud() const { return dynamic_cast<IFightHud*>(_hud.Get()); }
  void SetHud(eng::Component* wnd) { _hud = eng::Ref<eng::Component>(wnd); }
  // A buff card or another window than the HUD is up, waiting for the
  // player.
  bool IsChoosingBuff() const { return _isChoosingBuff; }

 protected:
  // --- what a mode fills in ---
  // The tip that announces the wave.
  virtual void ShowBeginTip() = 0;
  // The level's number on the HUD (with the counters when the wave starts).
  virtual void ShowLevelNumber() = 0;
  // The name its log lines start with.
  virtual const char* LogName() const = 0;
  // Where a duck with this weapon is born.
  virtual eng::Vec3 SpawnPos(int weaponCode) = 0;
  // Keeps a chosen buff in the mode's run cache.
  virtual void RecordSelBuff(const BuffCfgEntry& row, int mult) = 0;
  // Keeps a weapon chosen in the fight in the mode's run cache.
  virtual void RecordWeapon(int weaponId) = 0;
  virtual void OnNPCDie(ActorRoot* npc) = 0;
  virtual void OnMasterDie(ActorRoot* master) = 0;
  // What a revive does once the player is up.
  virtual eng::Routine AfterRevive() = 0;
  // The fighters on again after a pause.
  virtual void GoOnFighters() = 0;

  // --- the skeleton ---
  // The player from the profile (logged when the scene has none): its skin,
  // full health, the weapon lent for the run or the profile's.
  eng::Routine LoadFromProfile();
  // The player from the mode's run cache (a copy is read): its weapon and
  // buffs again, then its health carried to the character's current level;
  // _hpRestored says whether the level rows allowed that. Without a player
  // or a cached run it is logged and _cacheLoaded is false: the mode starts
  // from the profile instead.
  template <class Cache>
  eng::Routine LoadFromCache(const Cache* stored, int skinId);
  eng::Routine LoadCachedPlayer(int skinId, int weaponId, std::vector<BuffSelInfo> buffs, int levelThen, int cachedHp);
  // The run's start: published as the mode's controller, no ducks, no kills.
  void BeginRun(ModeKind kind);
  // A wave's numbers, from its row.
  template <class Row>
  void BeginWave(const Row& row) {
    _curLevelNPCTotalCnt = _curLevelNPCCnt = FightActors::CountDucks(row);
    _curLvelNPCAttrFactor = row.AttrFactor;
  }
  // The wave's begin tip, tipSeconds later its four groups, one duck a
  // frame; a group without duck, count or weapon spawns nothing (waiting a
  // frame when emptyGroupWaits).
  template <class Row>
  eng::Routine StartWave(Row row, float tipSeconds, bool emptyGroupWaits);
  eng::Routine SpawnGroup(int npcId, int cnt, int weaponCode, bool emptyGroupWaits);
  ActorRoot* SpawnDuck(int npcCfgId, int weaponCode, int spawnIdx);
  void OnNPCWillDie(ActorRoot* npc);
  // The duck gone from the wave (and any whose object went meanwhile), its
  // death played; true when it was the wave's last.
  bool DuckGone(ActorRoot* npc);
  // The wave cleared: the fight stops, the stick lets go, its ducks count.
  void WaveCleared();
  // The next wave announced: its sound and the pass tip.
  void AnnounceNextWave();
  // The HUD's count of the ducks left.
  void ShowRemain(int left, int total);
  // The wave's counters on the HUD: its number, all its ducks left.
  void ShowWaveInfo();
  void FindHud(const char* wndName);
  // Three buffs offered on the HUD until the player picks one (then 1.5 s
  // for the card to close), the player standing still meanwhile when
  // stillWhileChoosing; _offerShown says whether it was. An offer nobody could
  // answer (no HUD) is logged and skipped: waiting would stop the run.
  eng::Routine OfferBuffs(std::vector<BuffCfgEntry> offer, bool stillWhileChoosing);
  // The revive's last steps: a frame, the HUD's counters back, the fight on.
  eng::Routine BackToFight();
  // The player (includeMaster), the ducks and the boss (if any) paused.
  void PauseFighters(bool includeMaster);
  // The ducks, last spawned first.
  void PauseDucks();
  void GoOnDucks();
  // The offered buff idx taken mult times; the first answer of an offer counts.
  void OnSelBuff(int idx, int mult);
  void UpdateLastDucks(float dt);

  eng::Ref<ActorRoot> _master;
  eng::Vec3 _masterStart{0};  // where the player entered the fight
  int _curLevelId = 1;
  int _tryWeaponId = 0;
  int _curLevelNPCTotalCnt = 0;
  int _curLevelNPCCnt = 0;
  float _curLvelNPCAttrFactor = 1;
  bool _isLevelRunning = false;
  bool _isBetweenLevels = false;
  bool _hpRestored = true;
  bool _cacheLoaded = false;
  std::vector<BuffCfgEntry> _buffOffer;
  bool _buffSelected = false;
  bool _isChoosingBuff = false;  // from the card's showing to its closing
  bool _offerShown = false;
  eng::Ref<eng::Component> _hud;
  RunReward _reward;

 private:
  eng::Routine Revive();
};

template <class Cache>
eng::Routine FightRun::LoadFromCache(const Cache* stored, int skinId) {
  _cacheLoaded = false;
  ActorRoot* m = _master.Get();
  if (!m || !stored) {
    eng::Log::Error(std::string(LogName()) + ": no cached run to restore");
    co_return;
  }
  _cacheLoaded = true;
  _masterStart = m->Position();
  CtrCMToIdle();
  const Cache cache = *stored;
  co_await LoadCachedPlayer(skinId, cache.MasterCurWeaponId, cache.BuffSelInfoList, cache.MasterCurLevel,
                            cache.MasterCurHp);
}

// Copied: the routine must not depend on the row staying where it is.
template <class Row>
eng::Routine FightRun::StartWave(Row row, float tipSeconds, bool emptyGroupWaits) {
  ShowBeginTip();
  if (tipSeconds > 0) co_await eng::WaitSeconds(tipSeconds);
  NPCList.clear();
  _lastDucks.Reset();
  co_await SpawnGroup(row.NPC1Id, row.NPC1Cnt, row.NPC1Weapon, emptyGroupWaits);
  co_await SpawnGroup(row.NPC2Id, row.NPC2Cnt, row.NPC2Weapon, emptyGroupWaits);
  co_await SpawnGroup(row.NPC3Id, row.NPC3Cnt, row.NPC3Weapon, emptyGroupWaits);
  co_await SpawnGroup(row.NPC4Id, row.NPC4Cnt, row.NPC4Weapon, emptyGroupWaits);
}

}  // namespace game
