/*
 * Runs the part of a fight that both modes share, calling the mode's hooks where the rules differ.
 * Two counts follow a duck's death: _curLevelNPCCnt drops when it begins to die and feeds the HUD,
 * while NPCList shrinks in DuckGone and tells when the wave is over. Loading, spawning, the buff
 * offer and the revive are routines spread over frames. WaveCleared and DoLogicPause clear
 * _isLevelRunning, BackToFight and DoLogicGoOn set it again, and the last ducks call advances only
 * while it is set.
 */
#include "game/modes/common/FightRun.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/VirtualCamera.h"
#include "game/config/CfgMgr.h"
#include "game/config/NPCCfgEntry.h"
#include "game/modes/common/DuckSpawn.h"
#include "game/modes/common/MasterLoad.h"
#include "game/persistence/DataMgr.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIService.h"

namespace game {

void FightRun::CtrCMToIdle() { FightActors::SwitchCamera(CMIdle.Get(), CMMove.Get(), false); }

void FightRun::CtrCMToMove() { FightActors::SwitchCamera(CMIdle.Get(), CMMove.Get(), true); }

eng::Routine FightRun::LoadFromProfile() {
  ActorRoot* m = _master.Get();
  if (!m) {
    eng::Log::Error(std::string(LogName()) + ": the scene has no player");
    co_return;
  }
  // Taken before anything moves the player, because Revive later uses it as the place to stand up
  // again.
  _masterStart = m->Position();
  CtrCMToIdle();
  DataMgr* data = DataMgr::Instance();
  // A weapon lent for the run wins over the profile's; 0 means none was lent.
  co_await MasterLoad::FromProfile(m, data->UsingActorId(), data->UsingActorLevel(), data->UsingActorSkinId(),
                                   _tryWeaponId != 0 ? _tryWeaponId : data->UsingWeaponId(),
                                   [this](ActorRoot* a) { OnMasterDie(a); });
}

void FightRun::BeginRun(ModeKind kind) {
  ModeController::Publish(kind);
  NPCList.clear();
  TotalKillNPCCnt = 0;
}

eng::Routine FightRun::LoadCachedPlayer(int skinId, int weaponId, std::vector<BuffSelInfo> buffs, int levelThen,
                                        int cachedHp) {
  ActorRoot* m = _master.Get();
  DataMgr* data = DataMgr::Instance();
  const int actorId = data->UsingActorId();
  const int levelNow = data->UsingActorLevel();
  co_await MasterLoad::FromCache(m, actorId, levelNow, skinId, weaponId, std::move(buffs),
                                 [this](ActorRoot* a) { OnMasterDie(a); });
  ExtGotCoinCnt = 0;
  co_await eng::NextFrame();

  // The level of the cached run and the level now are both handed over, since the character may
  // have gained levels in between.
  _hpRestored = MasterLoad::RestoreHp(m, actorId, levelThen, levelNow, cachedHp);
}

eng::Routine FightRun::SpawnGroup(int npcId, int cnt, int weaponCode, bool emptyGroupWaits) {
  if (npcId == 0 || cnt <= 0 || weaponCode == 0) {
    // The empty group still takes its frame here, so a mode that asks for it keeps the same pace
    // for every group.
    if (emptyGroupWaits) co_await eng::NextFrame();
    co_return;
  }
  for (int i = 0; i < cnt; ++i) {
    // SpawnDuck has already listed the duck and set its handlers, so a death right after Born is
    // counted. The third duck of npcId 12 gets index 122.
    if (ActorRoot* npc = SpawnDuck(npcId, weaponCode, npcId * 10 + i)) npc->Born("");
    co_await eng::NextFrame();
  }
}

ActorRoot* FightRun::SpawnDuck(int npcCfgId, int weaponCode, int spawnIdx) {
  const NPCCfgEntry* row = CfgMgr::Instance()->GetEntry<NPCCfgEntry>(npcCfgId);
  if (!row) {
    // The wave goes on without this duck: SpawnGroup skips the null and tries the next.
    eng::Log::Error(std::string(LogName()) + ": no NPCCfg row " + std::to_string(npcCfgId));
    return nullptr;
  }
  ActorRoot* npc =
      DuckSpawn::Create(LogName(), *row, npcCfgId, weaponCode, spawnIdx, SpawnPos(weaponCode), _curLvelNPCAttrFactor);
  if (!npc) return nullptr;
  NPCList.emplace_back(npc);
  npc->DieHandler = [this](ActorRoot* a) { OnNPCDie(a); };
  npc->WillDieHandler = [this](ActorRoot* a) { OnNPCWillDie(a); };
  return npc;
}

void FightRun::OnNPCWillDie(ActorRoot*) {
  // Dropped as the death begins, so the HUD reacts before the duck has left NPCList. Never goes
  // below zero.
  _curLevelNPCCnt = std::max(0, _curLevelNPCCnt - 1);
  ShowRemain(_curLevelNPCCnt, _curLevelNPCTotalCnt);
}

bool FightRun::DuckGone(ActorRoot* npc) {
  auto it = std::find_if(NPCList.begin(), NPCList.end(), [npc](const eng::Ref<ActorRoot>& r) { return r.Get() == npc; });
  // Off the list before OnDied runs, so whatever that sets off no longer finds the duck among the
  // living.
  if (it != NPCList.end()) NPCList.erase(it);
  if (npc) npc->OnDied();
  // Ducks whose object is already gone no longer count as alive.
  std::erase_if(NPCList, [](const eng::Ref<ActorRoot>& r) { return !r.Get(); });
  return NPCList.empty();
}

void FightRun::WaveCleared() {
  _isLevelRunning = false;
  FightActors::HandJoystick(_master.Get(), eng::Vec3(0));
  // Adds the number the wave's row declared, not the deaths seen. A wave that is not cleared adds
  // nothing.
  TotalKillNPCCnt += _curLevelNPCTotalCnt;
}

void FightRun::AnnounceNextWave() {
  if (AudioService* audio = AudioService::Instance()) audio->PlayUIAudio("Lv_Win");
  if (IFightHud* w = Hud()) w->ShowOverTipPanel(C_PassTip);
}

void FightRun::ShowRemain(int left, int total) {
  if (IFightHud* w = Hud()) w->UpdateRemainInfo(left, total);
}

void FightRun::FindHud(const char* wndName) {
  // A HUD set earlier is kept; the window service is asked only when there is none.
  if (!Hud())
    if (UIService* ui = UIService::Instance()) SetHud(ui->GetWnd(wndName));
}

namespace {
// A standing player: alive, in the arena, not falling or dying.
bool IsStanding(ActorRoot* m) { return m && !m->IsDying && m->GetGameObject()->ActiveInHierarchy(); }
}  // namespace

eng::Routine FightRun::OfferBuffs(std::vector<BuffCfgEntry> offer, bool stillWhileChoosing) {
  _offerShown = false;
  IFightHud* w = Hud();
  // An offer of any other size is skipped without a log, and _offerShown stays false to tell the
  // mode.
  if (offer.size() != 3) co_return;
  if (!w) {
    eng::Log::Error(std::string(LogName()) + ": no fight window for the buff offer");
    co_return;
  }
  _offerShown = true;
  // Stored and reset before the panel shows, because OnSelBuff reads both as soon as a card is
  // picked.
  _buffOffer = std::move(offer);
  _buffSelected = false;
  _isChoosingBuff = true;
  // Remembered over the wait, so that the player is resumed only if it was paused here.
  const bool paused = stillWhileChoosing && IsStanding(_master.Get());
  if (paused) FightActors::Pause(_master.Get());
  w->ShowSelBuffPanel(_buffOffer, [this](int idx, int mult) { OnSelBuff(idx, mult); });
  co_await eng::WaitUntil([this] { return _buffSelected; });
  co_await eng::WaitSeconds(1.5f);
  _isChoosingBuff = false;
  // Asked again because the player may have died or been switched off during the wait.
  if (paused && IsStanding(_master.Get())) FightActors::GoOn(_master.Get());
}

void FightRun::ReviveFighter() { StartRoutine(Revive()); }

eng::Routine FightRun::Revive() {
  co_await eng::NextFrame();
  // Fetched after the frame's wait, as the player may be gone by then.
  ActorRoot* m = _master.Get();
  if (!m) co_return;
  FightActors::Revive(m, [this](ActorRoot* a) { OnMasterDie(a); }, _masterStart);
  co_await eng::NextFrame();
  co_await AfterRevive();
}

eng::Routine FightRun::BackToFight() {
  co_await eng::NextFrame();
  if (IFightHud* w = Hud()) {
    w->ShowLevelInfoPanel(true);
    w->UpdateRemainInfo(_curLevelNPCCnt, _curLevelNPCTotalCnt);
  }
  // Set last, once the HUD shows the wave's counters again.
  _isLevelRunning = true;
}

void FightRun::ShowWaveInfo() {
  if (IFightHud* w = Hud()) {
    w->ShowLevelInfoPanel(true);
    ShowLevelNumber();
    // The total is passed for both numbers: at the start of a wave every duck is still to come.
    w->UpdateRemainInfo(_curLevelNPCTotalCnt, _curLevelNPCTotalCnt);
  }
}

void FightRun::SwitchMasterWeapon(int weaponId) {
  ActorRoot* master = Master();
  if (!master) return;
  // The level comes from the profile for this very weapon, not from the one put away.
  master->SwitchWeapon(weaponId, DataMgr::Instance()->GetWeaponLv(weaponId));
  FightActors::SwitchToIdle(master);
  RecordWeapon(weaponId);
}

void FightRun::DoLogicPause() {
  PauseFighters(true);
  _isLevelRunning = false;
}

void FightRun::DoLogicGoOn() {
  GoOnFighters();
  // Brings the count up to date before the wave runs again.
  ShowRemain(_curLevelNPCCnt, _curLevelNPCTotalCnt);
  _isLevelRunning = true;
}

void FightRun::PauseFighters(bool includeMaster) {
  if (includeMaster) FightActors::Pause(_master.Get());
  PauseDucks();
  // Pause accepts null, so a mode without a boss needs no check; the same holds for listed ducks
  // whose object is gone.
  FightActors::Pause(Boss());
}

void FightRun::PauseDucks() {
  for (auto it = NPCList.rbegin(); it != NPCList.rend(); ++it) FightActors::Pause(it->Get());
}

void FightRun::GoOnDucks() {
  for (auto it = NPCList.rbegin(); it != NPCList.rend(); ++it) FightActors::GoOn(it->Get());
}

void FightRun::OnSelBuff(int idx, int mult) {
  // Once a card is taken, a second tap before the panel closes must not pay the buff again.
  if (_buffSelected || idx < 0 || idx >= static_cast<int>(_buffOffer.size())) return;
  const BuffCfgEntry& row = _buffOffer[static_cast<size_t>(idx)];
  FightActors::ApplyBuff(_master.Get(), row, mult, ExtGotCoinCnt);
  RecordSelBuff(row, mult);
  // Releases the wait in OfferBuffs, so it comes after the buff has been applied and recorded.
  _buffSelected = true;
}

void FightRun::UpdateLastDucks(float dt) {
  // Time spent paused or between waves does not count towards calling the last ducks.
  if (_isLevelRunning) _lastDucks.Update(dt, NPCList, _curLevelNPCTotalCnt);
}

}  // namespace game
