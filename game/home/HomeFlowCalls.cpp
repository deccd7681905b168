/*
 * Forwards the home windows' requests to whichever HomeScene or HomeLogic is published at that
 * moment, looking it up anew on each call, so no window keeps a pointer across a scene change.
 */
#include "game/home/HomeFlowCalls.h"

#include "game/actors/ActorRoot.h"
#include "game/behaviour/MasterAgent.h"
#include "game/home/HomeLogic.h"
#include "game/home/HomeScene.h"

namespace game {

void HomeFlowCalls::OnHomeToPve() {
  if (HomeScene* h = HomeScene::Instance()) h->OnHomeToPve();
}

void HomeFlowCalls::ToPve(int tryWeaponId) {
  if (HomeScene* h = HomeScene::Instance()) h->ToPve(tryWeaponId);
}

void HomeFlowCalls::DoGoToPve(int pveId) {
  if (HomeScene* h = HomeScene::Instance()) h->DoGoToPve(pveId);
}

ActorRoot* HomeFlowCalls::HomeMaster() {
  HomeLogic* l = HomeLogic::Instance();
  // Null also when the controller exists but its Master reference is empty.
  return l ? l->Master.Get() : nullptr;
}

void HomeFlowCalls::ShowWeaponOnMaster(int wId) {
  ActorRoot* m = HomeMaster();
  if (!m) return;
  m->SwitchWeapon(wId, 1);
  if (auto* agent = dynamic_cast<MasterAgent*>(m->MasterAgent.Get())) agent->SwitchState(MasterStateType::Home);
}

}  // namespace game
