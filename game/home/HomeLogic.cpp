/*
 * Dresses the home character from the player's profile and shows or hides it as windows open and
 * close. HomeScene calls LoadMaster when the scene starts; after that Update asks the UI service
 * each frame and hands the answer to SetMasterShown. Both paths end by putting the character in
 * its Home state.
 */
#include "game/home/HomeLogic.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/actors/ActorRoot.h"
#include "game/behaviour/MasterAgent.h"
#include "game/config/ActorCfgEntry.h"
#include "game/config/CfgMgr.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/ToPveParam.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(HomeLogic);

void HomeLogic::Reflect(eng::TypeInfo& t) { t.Field("Master", &HomeLogic::Master); }

void HomeLogic::Update() {
  UIService* ui = UIService::Instance();
  // Without a UI service the character is shown.
  SetMasterShown(!(ui && ui->AnyShownWindowCoversWorld()));
}

void HomeLogic::SetMasterShown(bool shown) {
  ActorRoot* m = Master.Get();
  // Update calls this each frame, so it goes on only when the visibility really changes; otherwise
  // the Home state would be entered again every frame.
  if (!m || m->GetGameObject()->ActiveSelf() == shown) return;
  m->GetGameObject()->SetActive(shown);
  if (!shown) return;
  if (auto* agent = dynamic_cast<MasterAgent*>(m->MasterAgent.Get())) agent->SwitchState(MasterStateType::Home);
}

void HomeLogic::LoadMaster() {
  ActorRoot* m = Master.Get();
  if (!m) {
    eng::Log::Error("HomeLogic: the scene has no character");
    return;
  }
  DataMgr* data = DataMgr::Instance();
  const int actorId = data->UsingActorId();
  const int level = data->UsingActorLevel();
  m->SwitchSkin(actorId, false, data->UsingActorSkinId());
  // Actor 3 at level 12 has row 3012.
  const int rowId = actorId * 1000 + level;
  if (const ActorCfgEntry* row = CfgMgr::Instance()->GetEntry<ActorCfgEntry>(rowId)) {
    m->CurAtk = row->Atk;
    m->CurHp = m->MaxHp = row->MaxHp;
    m->CurLv = level;
    m->MoveSpeed = row->MoveSpeed;
    m->TurnSpeed = row->TurnSpeed;
    m->AttackSpeed = row->AttackSpeed;
    m->PId = rowId;
  } else {
    eng::Log::Error("HomeLogic: no character row " + std::to_string(rowId));
  }
  const int tryWeapon = ToPveParam::Shared().TryWeaponId;
  // A trial weapon of 0 means none was chosen.
  const int weapon = tryWeapon != 0 ? tryWeapon : data->UsingWeaponId();
  m->SwitchWeapon(weapon, data->GetWeaponLv(weapon));
  if (auto* agent = dynamic_cast<MasterAgent*>(m->MasterAgent.Get())) agent->SwitchState(MasterStateType::Home);
}

}  // namespace game
