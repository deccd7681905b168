/*
 * Carries out the requests that both fight scenes answer alike, passing each to the run, the UI
 * service or the scene manager. The two exits share one flag, so whichever comes first loads the
 * home scene and a later call to either does nothing.
 */
#include "game/modes/common/FightScene.h"

#include "engine/resources/SceneManager.h"
#include "game/modes/common/FightActors.h"
#include "game/modes/common/FightRun.h"
#include "game/ui/AudioService.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIService.h"

namespace game {

void FightScene::OnLeave() {
  if (_leaving) return;
  _leaving = true;
  // Counted behind the flag, so a repeated ask cannot count the battle twice.
  FightActors::CountBattle();
  eng::SceneManager::LoadScene(C_HomeSceneIndex);
}

void FightScene::OnOverImmediately() {
  if (_leaving) return;
  _leaving = true;
  eng::SceneManager::LoadScene(C_HomeSceneIndex);
}

void FightScene::OnGoOn() {
  if (UIService* ui = UIService::Instance()) ui->BackDefault();
  if (FightRun* run = Run()) run->DoLogicGoOn();
}

void FightScene::OnSelWeaponOver(int weaponId) {
  FightRun* run = Run();
  // Zero skips only the switch: the HUD still returns and the run still goes on.
  if (weaponId != 0 && run) run->SwitchMasterWeapon(weaponId);
  ShowState(C_StateHud);
  if (run) run->DoLogicGoOn();
}

bool FightScene::CanOpenFightMenu() const {
  FightRun* run = Run();
  if (!run || !run->IsLevelRunning()) return false;
  ActorRoot* master = run->Master();
  return master && !master->IsDying;
}

void FightScene::ShowState(int stateId) {
  if (UIService* ui = UIService::Instance()) ui->ShowState(stateId);
}

eng::Routine FightScene::FinishLoading() {
  UICommon::Instance()->ShowLoading(0.5f, C_LoadingTip);
  co_await eng::NextFrame();
  if (AudioService* audio = AudioService::Instance()) audio->PlayBgMusic(C_BgMusic);
  UICommon::Instance()->CloseLoading();
  co_await eng::NextFrame();
}

}  // namespace game
