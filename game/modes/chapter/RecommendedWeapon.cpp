/*
 * Compares the weapon in the player's hand with the one the running level's config row recommends,
 * and raises the run's guide event when they differ. It keeps no state of its own beyond one
 * stored preference.
 */
#include "game/modes/chapter/RecommendedWeapon.h"

#include "engine/storage/Prefs.h"
#include "game/actors/ActorRoot.h"
#include "game/actors/ModeController.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveLevelCfgCategory.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/modes/chapter/PveLogic.h"

namespace game {

bool RecommendedWeapon::IsUsingRecommendedWeapon(int& recommendWeaponId) {
  recommendWeaponId = 0;
  ModeController* chapter = ModeController::Chapter();
  if (!chapter) return false;
  auto* cfg = CfgMgr::Instance();
  // Rows are keyed by chapter id times 1000 plus level: chapter 101, level 3 reads row 101003. The
  // cast widens the product to 64 bits.
  const PveLevelCfgEntry* row =
      cfg ? cfg->GetEntry<PveLevelCfgEntry>(static_cast<int64_t>(chapter->PveId()) * 1000 + chapter->CurLevelId())
          : nullptr;
  if (!row) return false;
  ActorRoot* master = chapter->Master();
  // Without a player the held weapon counts as 0, which matches no recommendation.
  int cur = master ? master->CurWeaponId : 0;
  recommendWeaponId = row->RecommendWeapon;
  if (recommendWeaponId != 0) return cur == recommendWeaponId;
  recommendWeaponId = cur;
  return true;
}

void RecommendedWeapon::Check(PveLogic& run) {
  int recommended = 0;
  if (!IsUsingRecommendedWeapon(recommended)) run.ShowUseRecommendWeaponGuideEvent.Invoke();
}

void RecommendedWeapon::CheckLater(float seconds, PveLogic& run) {
  DelayCallUtil::DelayCall(
      seconds,
      [ref = eng::Ref<PveLogic>(&run)] {
        if (PveLogic* r = ref.Get()) Check(*r);
      },
      true);
}

bool RecommendedWeapon::HasSwitchedWeaponInBattle() { return eng::Prefs::GetInt(C_HasSwitchedWeaponKey, 0) != 0; }

void RecommendedWeapon::SwitchWeaponInBattle() { eng::Prefs::SetInt(C_HasSwitchedWeaponKey, 1); }

}  // namespace game
