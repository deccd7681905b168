// The home scene's ways into the endless battle.
#include "game/home/HomeScene.h"
#include "game/modes/endless/BattleScene.h"
#include "game/modes/endless/ToBattleParam.h"
#include "game/persistence/BattleCache.h"

namespace game {

// The index handed to the loader below is HomeScene's own constant, so the build stops if the two
// scenes' numbers ever drift apart.
static_assert(HomeScene::C_BattleSceneIndex == BattleScene::C_SceneIndex);

// A stored battle takes precedence over a fresh one, which starts with weapon id 0.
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
  return LoadBehindLoading(
      [tryWeaponId, isContinue] {
        // Both fields are written on every entry, so nothing from an earlier battle's choice
        // carries over.
        ToBattleParam& to = ToBattleParam::Shared();
        to.TryWeaponId = tryWeaponId;
        to.IsContinueModel = isContinue;
      },
      C_BattleSceneIndex);
}

}  // namespace game
