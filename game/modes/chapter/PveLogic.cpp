/*
 * Runs one chapter from its first level to the win, the player's death or a dead end. The scene
 * awaits the loading routines and then EnterStateSession, which starts the first wave and the
 * boss; from there the death callbacks drive everything. A cleared level goes through DoNextLevel
 * into BetweenLevels, which offers buffs, starts the next wave and saves progress, until FinishPve
 * pays the reward. The flag _isLevelRunning gates all three death handlers, so each transition
 * clears it first and sets it again only once the fighters are ready.
 */
#include "game/modes/chapter/PveLogic.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/VirtualCamera.h"
#include "game/actors/PveBuffCfgUtil.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveBossCfgEntry.h"
#include "game/config/PveCfgEntry.h"
#include "game/config/PveLevelCfgEntry.h"
#include "game/foundation/TextFormat.h"
#include "game/modes/chapter/AtkGuide.h"
#include "game/modes/chapter/IPveMainWnd.h"
#include "game/modes/chapter/MoveGuide.h"
#include "game/modes/chapter/PveNpcPoints.h"
#include "game/modes/chapter/PveScene.h"
#include "game/modes/chapter/RecommendedWeapon.h"
#include "game/modes/chapter/UIBossBar.h"
#include "game/modes/common/FightActors.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"
#include "game/persistence/SaveBatch.h"
#include "game/platform/GASys.h"
#include "game/ui/InputService.h"

namespace game {

DB_REGISTER_COMPONENT(PveLogic);

namespace {

const PveLevelCfgEntry* LevelRow(int pveId, int levelId) {
  // The row key is chapter times 1000 plus level, so chapter 101, level 3 reads row 101003. The
  // cast widens the product before it is computed.
  return CfgMgr::Instance()->GetEntry<PveLevelCfgEntry>(static_cast<int64_t>(pveId) * 1000 + levelId);
}

}  // namespace

void PveLogic::Reflect(eng::TypeInfo& t) {
  FightRun::ReflectShared<PveLogic>(t);
  t.Field("Boss", &PveLogic::_boss);
}

PveLogic::PveLogic() = default;
PveLogic::~PveLogic() = default;

void PveLogic::OnCreate() {
  BeginRun(ModeKind::Chapter);
  // Analytics events of the run name its level and the weapon in hand.
  GASys::S_ChapterSource = [run = eng::Ref<PveLogic>(this)]() -> std::optional<GASys::ChapterView> {
    PveLogic* logic = run.Get();
    // The source is global and may be asked while this run is being torn down; it then answers
    // nothing instead of reading a dying object.
    if (!logic || logic->IsPendingDestroy()) return std::nullopt;
    ActorRoot* master = logic->Master();
    int weapon = master ? master->CurWeaponId : DataMgr::Instance()->UsingWeaponId();
    return GASys::ChapterView{logic->PveId() * 1000 + logic->CurLevelId(), weapon};
  };
}

void PveLogic::Start() {
  // The boss's bar is the one across the top of the HUD; its small bar over
  // the head would otherwise show through the intro, held below the top
  // controls with no body under it.
  UIBossBar::HideHeadBar(_boss.Get());
  if (PveScene* scene = Scene.Get())
    _introSub = scene->CompleteIntroEvent.Subscribe(this, [this] { OnCompleteIntro(); });
}

void PveLogic::OnDestroy() {
  _introSub.Reset();
  DestroyGuides();
  GASys::S_ChapterSource = nullptr;
  ModeController::OnDestroy();
}

void PveLogic::Update() {
  HandMasterInput(FightActors::JoystickDir());
  UpdateLastDucks(eng::Time::DeltaTime());
}

void PveLogic::HandMasterInput(eng::Vec3 dir) { FightActors::HandJoystick(_master.Get(), dir); }

IPveMainWnd* PveLogic::MainWnd() const { return dynamic_cast<IPveMainWnd*>(Hud()); }

// The stored maximum is one past the last level: an answer of 6 means 5 levels.
int PveLogic::CountLevels(int pveId) { return PveData::Instance()->GetPveMaxLvId(pveId) - 1; }

// --- preparing the player ---

eng::Routine PveLogic::LoadMasterSession() {
  _isContinued = false;
  co_await LoadFromProfile();
}

eng::Routine PveLogic::LoadMasterByCache() {
  co_await LoadFromCache(PveData::Instance()->GetCacheStorage(), DataMgr::Instance()->UsingActorSkinId());
  // When the cache can't be used the player is loaded fresh, and _isContinued stays false, so
  // SetupBoss also ignores the cached boss health.
  if (!_cacheLoaded) {
    co_await LoadMasterSession();
    co_return;
  }
  _isContinued = true;
  if (!_hpRestored) eng::Log::Error(C_ActorLvErrorLog);
}

// --- levels ---

eng::Routine PveLogic::EnterStateSession(int levelId) {
  _totalLvCnt = CountLevels(_pveId);
  _curLevelId = levelId;
  CtrCMToIdle();
  FindHud(C_MainWndName);
  co_await eng::NextFrame();

  SwitchMasterToIdle();
  co_await eng::NextFrame();

  _curPveLevelCfgEntry = LevelRow(_pveId, _curLevelId);
  if (!_curPveLevelCfgEntry) {
    // A chapter without this level (or a cache pointing past its end) cannot
    // be played; a kept cache would offer the same dead end again.
    eng::Log::Error("PveLogic: no level row " + std::to_string(_pveId * 1000 + _curLevelId));
    PveData::Instance()->CleanCache();
    LeaveScene();
    co_return;
  }
  BeginWave(*_curPveLevelCfgEntry);
  co_await StartWave(*_curPveLevelCfgEntry, 1.5f, true);
  co_await SetupBoss();

  ShowWaveInfo();
  co_await eng::NextFrame();

  // Set last, after the ducks and the boss are in place, because deaths reported earlier are
  // ignored by the handlers.
  _isLevelRunning = true;
  if (InputService* input = InputService::Instance()) input->DoOpen();
  RecommendedWeapon::CheckLater(_showUseRecommendWeaponGuideDelayTime, *this);
}

void PveLogic::ShowBeginTip() {
  // On level 3 of 10 the tip says wave 3 with 7 left; the current wave isn't counted as left.
  if (IPveMainWnd* w = MainWnd())
    w->ShowBeginTipPanel(TextFormat(C_BeginTipWave, _curLevelId), TextFormat(C_BeginTipLeft, _totalLvCnt - _curLevelId));
}

void PveLogic::ShowLevelNumber() {
  if (IPveMainWnd* w = MainWnd()) w->UpdateLevelInfo(_curLevelId, _totalLvCnt);
}

eng::Vec3 PveLogic::SpawnPos(int weaponCode) {
  // Integer division drops the last five digits and the product restores two zeros: code 30205001
  // gives 302, then group 30200. AfterRevive reaches the same group from weapon id 30205.
  if (PveNpcPoints* points = NpcPoints.Get()) return points->GetRandomNpcPoint(weaponCode / 100000 * 100);
  eng::Log::Error(PveNpcPoints::C_MissingLog);
  return eng::Vec3(0);
}

eng::Routine PveLogic::SetupBoss() {
  co_await eng::NextFrame();
  ActorRoot* boss = _boss.Get();
  if (!boss) co_return;  // a scene without a boss plays the levels alone
  const PveCacheStorage* cache = _isContinued ? PveData::Instance()->GetCacheStorage() : nullptr;
  // BetweenLevels saves -1 when there is no boss, so zero or less means it was already beaten and
  // must not return in a continued run.
  if (cache && cache->BossCurHp <= 0) {
    eng::World::Destroy(boss->GetGameObject());
    _boss.Reset();
    co_return;
  }
  boss->DieHandler = [this](ActorRoot* a) { OnBossDie(a); };
  const PveBossCfgEntry* bossRow = CfgMgr::Instance()->GetEntry<PveBossCfgEntry>(_pveId);
  _bossBar = eng::Ref<UIBossBar>(UIBossBar::CreateOnHud(boss, bossRow ? bossRow->Name : std::string()));
  if (const PveBossCfgEntry* row = bossRow) {
    boss->MaxHp = row->MaxHp;
    boss->CurAtk = row->Atk;
    // The cached health is capped by the row's maximum: 900 saved against a maximum of 800 gives
    // 800. A fresh run starts at full health.
    boss->CurHp = cache ? std::min(cache->BossCurHp, row->MaxHp) : row->MaxHp;
    SetBossAttackCd(row->AttackCd);
  } else {
    eng::Log::Error("PveLogic: no PveBossCfg row " + std::to_string(_pveId));
    if (cache) boss->CurHp = std::min(cache->BossCurHp, boss->MaxHp);
  }
  // Comes after both branches, since either may have changed the boss's health after its bar was
  // made.
  boss->RefreshHpProgress();
}

// --- deaths ---

void PveLogic::OnNPCDie(ActorRoot* npc) {
  if (!_isLevelRunning || !DuckGone(npc)) return;
  WaveCleared();
  if (_curLevelId < _totalLvCnt) {
    DoNextLevel();
  } else if (!_boss.Get()) {
    FinishPve();
  } else {
    if (IPveMainWnd* w = MainWnd()) w->ShowKillBossTipPanel();
    if (UIBossBar* bar = _bossBar.Get()) bar->Engage();
    // The boss fight still counts as running; with the flag off, OnBossDie and OnMasterDie would
    // return early and the run could not end.
    _isLevelRunning = true;
  }
  LevelEndEvent.Invoke(_curLevelId);
}

void PveLogic::OnBossDie(ActorRoot* boss) {
  if (!_isLevelRunning) return;
  if (boss) eng::World::Destroy(boss->GetGameObject());
  _boss.Reset();
  // If ducks remain on the last level, the win waits: _boss is already empty, so the last duck's
  // death takes the FinishPve branch in OnNPCDie.
  if (_curLevelId >= _totalLvCnt && NPCList.empty()) FinishPve();
}

void PveLogic::OnMasterDie(ActorRoot*) {
  if (!_isLevelRunning) return;
  // Cleared before anything else, so a second death report during the calls below returns at once.
  _isLevelRunning = false;
  PauseFighters(false);
  HandMasterInput(eng::Vec3(0));
  RaiseResult(false, _curPveLevelCfgEntry ? _curPveLevelCfgEntry->RewardCoinCnt : 0);
  if (PveScene* scene = Scene.Get()) scene->OnDead();
}

// --- between levels ---

void PveLogic::DoNextLevel() {
  _isLevelRunning = false;
  PveData* pve = PveData::Instance();
  // The cleared level is recorded before the counter moves on; after the increment it would credit
  // a level not yet played.
  pve->RecordPveHisMaxLvId(_pveId, _curLevelId);
  GASys::Instance()->TryRefreshNewRecord(_pveId * 1000 + _curLevelId);
  FightActors::Pause(_boss.Get());
  FightActors::Pause(_master.Get());
  if (IPveMainWnd* w = MainWnd()) w->ShowLevelInfoPanel(false);

  ++_curLevelId;
  const PveLevelCfgEntry* row = LevelRow(_pveId, _curLevelId);
  if (!row) {
    LeaveScene();
    return;
  }
  _curPveLevelCfgEntry = row;
  _curLevelNPCTotalCnt = _curLevelNPCCnt = FightActors::CountDucks(*row);
  if (_curLevelNPCTotalCnt == 0) {
    eng::Log::Error(C_NextLevelErrorLog);
    LeaveScene();
    return;
  }
  AnnounceNextWave();
  StartRoutine(BetweenLevels());
}

eng::Routine PveLogic::BetweenLevels() {
  _isBetweenLevels = true;
  co_await eng::WaitSeconds(2.f);

  co_await OfferBuffs(PveBuffCfgUtil::GetRandomBuffItem(_pveId, _curLevelId), false);
  co_await eng::NextFrame();

  if (_curPveLevelCfgEntry) co_await StartWave(*_curPveLevelCfgEntry, 0, true);
  co_await eng::WaitSeconds(0.2f);

  ShowWaveInfo();
  co_await eng::NextFrame();
  co_await eng::NextFrame();

  PveData* pve = PveData::Instance();
  ActorRoot* boss = _boss.Get();
  // The save happens after the buffs are chosen and the counter has advanced, so a continued run
  // starts at the new level. Without a player only the boss's health is written.
  const int bossHp = boss ? boss->CurHp : -1;
  if (ActorRoot* m = _master.Get())
    pve->RecordLevel(m->CurHp, m->CurWeaponId, m->CurLv, _curLevelId, _pveId, bossHp);
  else
    pve->RecordBoss(bossHp, _pveId);
  co_await eng::NextFrame();

  FightActors::GoOn(_boss.Get());
  if (ActorRoot* m = _master.Get()) {
    m->IsDying = false;
    FightActors::GoOn(m);
  }
  RecommendedWeapon::CheckLater(_showUseRecommendWeaponGuideDelayTime, *this);
  _isBetweenLevels = false;
  _isLevelRunning = true;
}

void PveLogic::RecordWeapon(int weaponId) { PveData::Instance()->RecordWeapon(weaponId); }

void PveLogic::RecordSelBuff(const BuffCfgEntry& row, int mult) {
  PveData::Instance()->RecordSelBuff(row.Id, mult, row.BType, row.BIntValue, row.BIntValue2);
}

// --- revive, pause ---

eng::Routine PveLogic::AfterRevive() {
  PveNpcPoints* points = NpcPoints.Get();
  for (auto it = NPCList.rbegin(); it != NPCList.rend(); ++it) {
    ActorRoot* npc = it->Get();
    if (!npc) continue;
    // Ducks move back to a random point of their own weapon's group before they resume; with no
    // spawn points they resume where they stand.
    if (points) FightActors::MoveTo(npc, points->GetRandomNpcPoint(npc->CurWeaponId / 100 * 100));
    FightActors::GoOn(npc);
  }
  FightActors::GoOn(_boss.Get());
  co_await BackToFight();
}

void PveLogic::GoOnFighters() {
  FightActors::GoOn(_boss.Get());
  GoOnDucks();
  FightActors::GoOn(_master.Get());
}

void PveLogic::TryShowUseRecommendWeaponGuide() { RecommendedWeapon::Check(*this); }

// --- the end ---

void PveLogic::FinishPve() {
  // Both the last duck's and the boss's death can lead here; the guard keeps the reward from being
  // paid twice.
  if (_isFinished) return;
  _isFinished = true;
  _isLevelRunning = false;
  PveData* pve = PveData::Instance();
  // Must be read before OnPveFinished marks the chapter, or a first win would get the normal
  // bonus. A level reward of 50 with a first-win bonus of 200 raises a result of 250.
  const bool first = !pve->CheckPveIsFinished(_pveId);
  int bonus = 0;
  if (const PveCfgEntry* cfg = CfgMgr::Instance()->GetEntry<PveCfgEntry>(_pveId))
    bonus = first ? cfg->FirstWinCoinCnt : cfg->NormalWinCoinCnt;
  // Fills _result, from which the payment below takes its total, so it has to come before Pay.
  RaiseResult(true, (_curPveLevelCfgEntry ? _curPveLevelCfgEntry->RewardCoinCnt : 0) + bonus);
  // The reward is paid now, in one write with the chapter finished and the
  // run's end: a quit or a kill on the result screen keeps it, and no run is
  // left to be continued and won again.
  SaveBatch one;
  if (PveScene* scene = Scene.Get()) scene->OnFinish();
  pve->RecordPveHisMaxLvId(_pveId, _curLevelId);
  pve->OnPveFinished(_pveId);
  pve->CleanCache();
  _reward.Pay(_result.TotalRewardCoinCnt(), "PveLogic", "the win");
}

void PveLogic::RaiseResult(bool finished, int rewardCoinCnt) {
  // One _result is reused, so a win after a revival overwrites every field the earlier death
  // wrote.
  _result.PveId = _pveId;
  _result.IsFinished = finished;
  _result.OverLevelIdx = _curLevelId;
  _result.TotalLevelCnt = _totalLvCnt;
  _result.ExtGotCoinCnt = ExtGotCoinCnt;
  _result.OverTotalKill = TotalKillNPCCnt;
  _result.RewardCoinCnt = rewardCoinCnt;
  ResultEvent.Invoke(_result);
}

void PveLogic::LeaveScene() {
  // Stops the death handlers before the scene is told to leave; no result is raised on this path.
  _isLevelRunning = false;
  if (PveScene* scene = Scene.Get()) scene->OnLeave();
}

}  // namespace game
