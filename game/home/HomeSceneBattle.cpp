// The home scene's ways into the endless battle.
#include "engine/resources/SceneManager.h"
#include "game/home/HomeScene.h"
#include "game/modes/endless/BattleScene.h"
#include "game/modes/endless/ToBattleParam.h"
#include "game/persistence/BattleCache.h"
#include "game/ui/UICommon.h"

namespace game {

static_assert(HomeScene::C_BattleSceneIndex == BattleScene::C_SceneIndex);

void HomeScene::OnHomeToBattle() {
  if (BattleCache::Instance()->GetCacheStorage())
    ToBattleByContinue();
  else
    StartRoutine(ToBattleSession(0, false));
}

void HomeScene::ToBattle(int tryWeaponId) {
  SwitchUIOff();
  StartRoutine(ToBattleSession(tryWeaponId, false));
}

void HomeScene::ToBattleByContinue() {
  SwitchUIOff();
  StartRoutine(ToBattleSession(0, true));
}

eng::Routine HomeScene::ToBattleSession(int tryWeaponId, bool isContinue) {
  co_await eng::NextFrame();
  UICommon::Instance()->ShowLoading(C_LoadingProgress, C_LoadingTip);
  co_await eng::WaitRealSeconds(C_LoadingWait);
  ToBattleParam& to = ToBattleParam::Shared();
  to.TryWeaponId = tryWeaponId;
  to.IsContinueModel = isContinue;
  eng::SceneManager::LoadScene(C_BattleSceneIndex);
}

}  // namespace game
