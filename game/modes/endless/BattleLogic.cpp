/*
 * Plays an endless run wave by wave. EnterStateSession starts a wave with its intro; from then on
 * OnNPCDie watches for the last duck, and DoNextLevel with NextLevelSession leads through the buff
 * cards into the next wave. _isLevelRunning gates the fight: it is raised as the last step of a
 * wave's start and dropped when the wave is cleared, the player falls or the run is left.
 * _isBetweenLevels marks the stretch from one wave's end to the next one's start, which a revival
 * must treat differently.
 */
#include "game/modes/endless/BattleLogic.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "game/actors/BuffCfgUtil.h"
#include "game/config/CfgMgr.h"
#include "game/config/LevelCfgEntry.h"
#include "game/config/WeaponCfgCategory.h"
#include "game/foundation/TextFormat.h"
#include "game/modes/common/FightActors.h"
#include "game/modes/endless/BattleScene.h"
#include "game/modes/endless/IBattleWnd.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/DataMgr.h"
#include "game/ui/InputService.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(BattleLogic);

void BattleLogic::Reflect(eng::TypeInfo& t) {
  FightRun::ReflectShared<BattleLogic>(t);
}

void BattleLogic::OnCreate() { BeginRun(ModeKind::Endless); }

// Null when there is no HUD or it does not implement IBattleWnd, so callers check the result.
IBattleWnd* BattleLogic::BattleWnd() const { return dynamic_cast<IBattleWnd*>(Hud()); }

bool BattleLogic::IsWindowWaiting() const {
  if (_isChoosingBuff) return true;
  UIService* ui = UIService::Instance();
  // Without a window service nothing counts as waiting, and the stick keeps working.
  return ui && ui->CurUIStateId != BattleScene::C_StateHud;
}

void BattleLogic::Update() {
  // A window waiting for a choice keeps the stick and keys off the player.
  const eng::Vec3 dir = IsWindowWaiting() ? eng::Vec3(0) : FightActors::JoystickDir();
  // Comes before the running check, so the player can also be steered between waves; while a
  // window waits, the zero direction stops a walk already begun.
  FightActors::HandJoystick(_master.Get(), dir);
  if (!_isLevelRunning) return;
  const bool moving = dir.x != 0 || dir.z != 0;
  const float dt = eng::Time::DeltaTime();
  UpdateLastDucks(dt);

  _guides.Update(dt, moving, BattleWnd(), _master.Get());
}

// _cfgMaxLevelId stays 0 until a lookup misses. With rows 1 to 30, asking for wave 31 misses, sets
// it to 30 and returns row 30; wave 40 then skips the lookup and gets row 30 through the min.
const LevelCfgEntry* BattleLogic::LevelRow(int levelId) {
  auto* cfg = CfgMgr::Instance();
  if (_cfgMaxLevelId == 0 || levelId < _cfgMaxLevelId)
    if (const LevelCfgEntry* row = cfg->GetEntry<LevelCfgEntry>(levelId)) return row;
  if (_cfgMaxLevelId == 0) {
    // The first wave without a row: the table ends one before it.
    if (levelId <= 1) return nullptr;
    _cfgMaxLevelId = levelId - 1;
    eng::Log::Info("BattleLogic: the wave table ends at " + std::to_string(_cfgMaxLevelId) + "; its last row repeats");
  }
  return cfg->GetEntry<LevelCfgEntry>(std::min(levelId, _cfgMaxLevelId));
}

// --- preparing the player ---

eng::Routine BattleLogic::LoadMasterSession() {
  // A fresh run must not inherit the buff choices of an older cached run.
  if (_master.Get()) BattleCache::Instance()->CleanCache();
  co_await LoadFromProfile();
}

eng::Routine BattleLogic::LoadMasterByCache() {
  // A resumed run wears the default skin.
  co_await LoadFromCache(BattleCache::Instance()->GetCacheStorage(), 1);
  // When the cache could not be loaded, the player is prepared from the profile instead.
  if (!_cacheLoaded) co_await LoadMasterSession();
}

// --- waves ---

eng::Routine BattleLogic::EnterStateSession(int levelId) {
  CtrCMToIdle();
  FightActors::SwitchToIdle(_master.Get());
  co_await eng::NextFrame();

  FindHud(C_BattleWndName);
  co_await eng::NextFrame();

  // Set before the wave begins, because the tip and the level number shown on the way read
  // _curLevelId.
  _curLevelId = levelId;
  _curLevelCfgEntry = LevelRow(levelId);
  if (!_curLevelCfgEntry) {
    eng::Log::Error("BattleLogic: no LevelCfg row " + std::to_string(levelId));
    Leave();
    co_return;
  }
  BeginWave(*_curLevelCfgEntry);
  co_await StartWave(*_curLevelCfgEntry, 1.5f, false);
  ShowWaveInfo();
  co_await eng::NextFrame();

  // Raised only after the ducks and the wave info are in place; until then Update leaves the
  // guides alone and a duck's death cannot clear the wave.
  _isLevelRunning = true;
  _guides.Start(_curLevelId, true, BattleWnd());
  // BattleScene closes the input while the run loads; this opens it again.
  if (InputService* input = InputService::Instance()) input->DoOpen();
}

void BattleLogic::ShowBeginTip() {
  eng::Log::Info("BattleLogic: wave " + std::to_string(_curLevelId) + " starts, " +
                 std::to_string(_curLevelNPCTotalCnt) + " ducks");
  if (IBattleWnd* w = BattleWnd()) w->ShowBeginTipPanel(TextFormat(C_BeginTip, _curLevelId));
}

void BattleLogic::ShowLevelNumber() {
  if (IBattleWnd* w = BattleWnd()) w->UpdateLevelInfo(_curLevelId);
}

eng::Vec3 BattleLogic::RandomBornPos() {
  const float x = eng::Random::Range(-C_BornHalf, C_BornHalf);
  const float z = eng::Random::Range(-C_BornHalf, C_BornHalf);
  return {x, 1, z};
}

// The weapon code plays no part here: each duck gets its own random place, at height 1.
eng::Vec3 BattleLogic::SpawnPos(int) { return RandomBornPos(); }

// --- deaths ---

void BattleLogic::OnNPCDie(ActorRoot* npc) {
  // Called ahead of the running check, so a duck that dies while the player lies dead is still
  // taken off the count; it just does not clear the wave.
  const bool last = DuckGone(npc);
  if (!_isLevelRunning || !last) return;
  WaveCleared();
  // Must come before DoNextLevel, which moves _curLevelId on to the next wave.
  CheckUnlockWeapon(_curLevelId);
  DoNextLevel();
}

void BattleLogic::CheckUnlockWeapon(int clearedLevel) {
  const auto* weapons = CfgMgr::Instance()->GetCategory<WeaponCfgCategory>();
  if (!weapons) return;
  DataMgr* data = DataMgr::Instance();
  // The comparison is "at least": a weapon with UnlockParam 5 is unlocked by clearing wave 5 and
  // again asked for at 6, 7 and so on, so UnlockWeapon has to bear repeated calls.
  for (const WeaponCfgEntry& w : weapons->GetAll())
    if (w.UnlockType == WeaponUnlockType::WinLevel && clearedLevel >= w.UnlockParam) data->UnlockWeapon(w.Id);
}

void BattleLogic::OnMasterDie(ActorRoot* master) {
  // Dropped first, so that no duck's death from here on counts as clearing the wave.
  _isLevelRunning = false;
  for (auto it = NPCList.rbegin(); it != NPCList.rend(); ++it) {
    ActorRoot* npc = it->Get();
    if (!npc) continue;
    // The ducks are scattered over the arena and held still, so a revived player does not get up
    // in the middle of them; AfterRevive sets them going again.
    FightActors::MoveTo(npc, RandomBornPos());
    FightActors::Pause(npc);
  }
  FightActors::HandJoystick(master, eng::Vec3(0));
  if (master) master->GetGameObject()->SetActive(false);
  _result.OverLevelIdx = _curLevelId;
  _result.OverTotalKill = TotalKillNPCCnt;
  _result.ExtGotCoinCnt = ExtGotCoinCnt;
  // Past the table's end the last row's reward repeats, as its waves do.
  const LevelCfgEntry* row = LevelRow(_curLevelId);
  // 12 coins from buffs and a row that pays 30 give 42. The coin buffs are already inside this sum
  // and must not be added again when it is paid.
  _result.RewardCoinCnt = ExtGotCoinCnt + (row ? row->RewardCoinCnt : 0);
  // Raised before the scene is told, so the over window holds the result before any window of the
  // ending shows.
  ResultEvent.Invoke(_result);
  if (BattleScene* scene = Scene.Get()) scene->OnDead();
}

// --- between waves ---

void BattleLogic::DoNextLevel() {
  _isLevelRunning = false;
  if (IBattleWnd* w = BattleWnd()) w->ShowLevelInfoPanel(false);
  ++_curLevelId;
  _curLevelCfgEntry = LevelRow(_curLevelId);
  // A missing row and a row without ducks both give 0. Such a wave could not be cleared, since
  // clearing hangs on a duck's death, so the run is left instead.
  _curLevelNPCTotalCnt = _curLevelNPCCnt = _curLevelCfgEntry ? FightActors::CountDucks(*_curLevelCfgEntry) : 0;
  if (_curLevelNPCTotalCnt == 0) {
    eng::Log::Error(C_NextLevelErrorLog);
    Leave();
    return;
  }
  // Set before the routine starts, so a fall during the pause or the cards is recognised by
  // AfterRevive.
  _isBetweenLevels = true;
  AnnounceNextWave();
  StartRoutine(NextLevelSession());
}

// Prepares the wave DoNextLevel has already switched to, so the cards, the spawn and the record
// below all use the new wave's number.
eng::Routine BattleLogic::NextLevelSession() {
  co_await eng::WaitSeconds(2.f);
  co_await eng::NextFrame();

  // The player stands still while the card waits, as in a chapter.
  co_await OfferBuffs(BuffCfgUtil::GetRandomBuffItem(_curLevelId), true);
  if (_offerShown) co_await eng::NextFrame();

  if (_curLevelCfgEntry) co_await StartWave(*_curLevelCfgEntry, 0, false);
  ShowWaveInfo();
  co_await eng::NextFrame();

  _guides.Start(_curLevelId, false, BattleWnd());
  co_await eng::NextFrame();

  // Recorded with the new wave's number, after the cards are settled, so a continued run starts at
  // this wave and not at the one already cleared.
  if (ActorRoot* m = _master.Get())
    BattleCache::Instance()->RecordMaster(m->CurHp, m->CurWeaponId, m->CurLv, _curLevelId);
  co_await eng::NextFrame();

  // Both flags change with no wait in between, so no frame sees the run as neither between waves
  // nor fighting.
  _isBetweenLevels = false;
  _isLevelRunning = true;
}

void BattleLogic::RecordWeapon(int weaponId) {
  BattleCache* cache = BattleCache::Instance();
  if (cache->GetCacheStorage()) cache->RecordWeapon(weaponId);
}

void BattleLogic::RecordSelBuff(const BuffCfgEntry& row, int mult) {
  BattleCache::Instance()->RecordSelBuff(row.Id, mult, row.BType, row.BIntValue, row.BIntValue2);
}

// --- revive, pause ---

eng::Routine BattleLogic::AfterRevive() {
  // References to destroyed ducks are dropped first; otherwise the list would not test empty below
  // although no duck is left.
  std::erase_if(NPCList, [](const eng::Ref<ActorRoot>& r) { return !r.Get(); });
  if (_isBetweenLevels) co_return;  // fell off between waves: the next wave is on its way
  if (NPCList.empty()) {
    // Every duck died while the player lay dead: the wave again, in full.
    co_await EnterStateSession(_curLevelId);
    co_return;
  }
  GoOnDucks();
  co_await BackToFight();
}

void BattleLogic::GoOnFighters() {
  GoOnDucks();
  FightActors::SwitchToIdle(_master.Get());
}

// The way out of a dead end: a first wave without a row, or a next wave without ducks.
void BattleLogic::Leave() {
  _isLevelRunning = false;
  if (BattleScene* scene = Scene.Get()) scene->OnLeave();
}

}  // namespace game
