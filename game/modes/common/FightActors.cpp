/*
 * Holds the rules for fighters that both fight modes use, as static functions without state of
 * their own: what changes is the actor, camera or profile they work on. ApplyActorRow sets the
 * numbers, EquipAndBorn arms the player and brings it to life, and Revive repeats part of that
 * after a death. Scaled values go through ScaleAttr, so they round the same way.
 */
#include "game/modes/common/FightActors.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/VirtualCamera.h"
#include "game/actors/ActorAgent.h"
#include "game/actors/ActorAudio.h"
#include "game/behaviour/MasterAgent.h"
#include "game/config/ActorCfgEntry.h"
#include "game/config/CfgMgr.h"
#include "game/config/GlobalCfgUtil.h"
#include "game/persistence/DataMgr.h"
#include "game/ui/EffectService.h"
#include "game/ui/InputService.h"

namespace game {

void FightActors::Pause(ActorRoot* a) {
  if (!a) return;
  // An actor may fill just some of its three agent slots; empty ones are skipped.
  for (ActorAgent* agent : {a->MasterAgent.Get(), a->NpcAgent.Get(), a->BossAgent.Get()})
    if (agent) agent->OnPause();
}

void FightActors::GoOn(ActorRoot* a) {
  if (!a) return;
  for (ActorAgent* agent : {a->MasterAgent.Get(), a->NpcAgent.Get(), a->BossAgent.Get()})
    if (agent) agent->OnGoOn();
}

void FightActors::MoveTo(ActorRoot* a, eng::Vec3 p) {
  if (eng::Rigidbody* rb = a->RootRb.Get())
    rb->SetPosition(p);
  else
    a->GetTransform()->SetPosition(p);
}

void FightActors::SwitchToIdle(ActorRoot* master) {
  if (master)
    if (auto* agent = dynamic_cast<MasterAgent*>(master->MasterAgent.Get())) agent->SwitchState(MasterStateType::Idle);
}

eng::Vec3 FightActors::JoystickDir() {
  eng::Vec3 dir(0);
  if (InputService* input = InputService::Instance()) dir = input->CurInput();
  dir.y = 0;
  const float sq = dir.x * dir.x + dir.z * dir.z;
  // Input shorter than 0.00001 counts as none, which also keeps the division away from zero. A
  // stick at (3, 0, 4) has a squared length of 25 and gives (0.6, 0, 0.8).
  return sq < 1e-10f ? eng::Vec3(0) : dir / std::sqrt(sq);
}

void FightActors::HandJoystick(ActorRoot* master, eng::Vec3 dir) {
  if (master)
    if (ActorAgent* agent = master->MasterAgent.Get()) agent->RecvJoystickInput(dir);
}

int FightActors::ScaleAttr(float f, int value) {
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(f * static_cast<float>(value)));
}

bool FightActors::ApplyActorRow(ActorRoot* m, int actorId, int level, bool setHp) {
  // Actor 2 at level 15 reads row 2015. Levels have to stay below 1000, or the id would run into
  // the next actor's rows.
  const int id = actorId * 1000 + level;
  const ActorCfgEntry* row = CfgMgr::Instance()->GetEntry<ActorCfgEntry>(id);
  // Checked before the first write, so a missing row leaves the player wholly as it was.
  if (!row) {
    eng::Log::Error(C_ActorLvErrorLog);
    return false;
  }
  m->CurLv = level;
  m->CurAtk = row->Atk;
  m->MaxHp = row->MaxHp;
  // Without setHp the current health is left alone even if the new maximum is lower.
  if (setHp) m->CurHp = row->MaxHp;
  m->MoveSpeed = row->MoveSpeed;
  m->TurnSpeed = row->TurnSpeed;
  m->AttackSpeed = row->AttackSpeed;
  m->PId = id;
  return true;
}

void FightActors::EquipAndBorn(ActorRoot* m, int weaponId, int weaponLv, ActorRoot::ActorHandler dieHandler,
                               const std::string& name) {
  m->SwitchWeapon(weaponId, weaponLv);
  m->DieHandler = std::move(dieHandler);
  m->IsDying = false;
  const eng::Quat yaw = eng::math::Euler(eng::Vec3(0, 135, 0));
  if (eng::Rigidbody* rb = m->RootRb.Get())
    rb->SetRotation(yaw);
  else
    m->GetTransform()->SetRotation(yaw);
  // Comes last, so the player is born with its weapon, death handler and facing already set.
  m->Born(name);
}

void FightActors::ReapplyBuffs(ActorRoot* m, const std::vector<BuffSelInfo>& chosen) {
  for (const BuffSelInfo& sel : chosen) {
    if (sel.SelBType == BuffType::GotCoin) continue;
    // Rebuilt from the four values the choice keeps; other fields of the row are not restored. The
    // row lives for this pass only, so RecvBuff must not hold on to the pointer.
    BuffCfgEntry row;
    row.Id = sel.SelBuffId;
    row.BType = sel.SelBType;
    row.BIntValue = sel.SelBuffBInt;
    row.BIntValue2 = sel.SelBuffBInt2;
    m->RecvBuff(&row, sel.SelMult);
  }
}

void FightActors::ApplyBuff(ActorRoot* m, const BuffCfgEntry& row, int mult, int& extCoins) {
  // Coins count even without a player: a row of 50 taken twice adds 100.
  if (row.BType == BuffType::GotCoin)
    extCoins += row.BIntValue * mult;
  else if (m)
    m->RecvBuff(&row, mult);
}

// How far under where it entered the fight the player counts as fallen out.
constexpr float C_FellBelow = 0.5f;

void FightActors::Revive(ActorRoot* m, ActorRoot::ActorHandler dieHandler, eng::Vec3 standPoint) {
  m->IsDying = false;
  // With standPoint at height 1, a player at 0.4 is moved back, while one at 0.6 gets up where it
  // fell.
  if (m->Position().y < standPoint.y - C_FellBelow) MoveTo(m, standPoint);
  float f = GlobalCfgUtil::GetFloatValue(GlobalCfgId::RiviveMaxHpFactor);
  // A share of zero or less in the config falls back to half the maximum.
  if (f <= 0) f = 0.5f;
  // At least one point: a revived player with none would be dead again.
  m->CurHp = std::max(1, ScaleAttr(f, m->MaxHp));
  m->Born(m->Name);
  m->GetGameObject()->SetActive(true);
  m->DieHandler = std::move(dieHandler);
  if (eng::Rigidbody* rb = m->RootRb.Get()) {
    // Speed left over from the fall or the last hit would carry the revived player away.
    rb->SetVelocity(eng::Vec3(0));
    rb->SetAngularVelocity(eng::Vec3(0));
  }
  m->RefreshHpProgress();
  if (EffectService* fx = EffectService::Instance()) fx->PlayFX("Revive", m->Position(), 2, 1);
  if (ActorAudio* audio = m->AudioCtr.Get()) audio->PlayOneShotAudio("revive");
}

void FightActors::SwitchCamera(eng::VirtualCamera* idle, eng::VirtualCamera* move, bool toMove) {
  // One of the pair is on at a time.
  if (eng::VirtualCamera* off = toMove ? idle : move) off->SetEnabled(false);
  if (eng::VirtualCamera* on = toMove ? move : idle) on->SetEnabled(true);
}

void FightActors::CountBattle() {
  DataMgr* data = DataMgr::Instance();
  data->SetBattledCnt(data->BattledCnt() + 1);
  data->Dump();
}

}  // namespace game
