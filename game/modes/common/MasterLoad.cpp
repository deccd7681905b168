/*
 * Coroutines that ready the player over three frames, and the separate step that restores cached
 * health. Both public loaders run the same Steps and differ in whether health is filled and
 * whether buffs follow. RestoreHp clamps against the maximum that ApplyActorRow wrote, so for a
 * cached run it belongs after that row is applied.
 */
#include "game/modes/common/MasterLoad.h"

#include <algorithm>

#include "game/config/ActorCfgEntry.h"
#include "game/config/CfgMgr.h"
#include "game/modes/common/FightActors.h"
#include "game/persistence/DataMgr.h"

namespace game {

eng::Routine MasterLoad::FromProfile(ActorRoot* m, int actorId, int level, int skinId, int weaponId,
                                     ActorRoot::ActorHandler dieHandler) {
  return Steps(m, actorId, level, skinId, weaponId, true, {}, std::move(dieHandler));
}

eng::Routine MasterLoad::FromCache(ActorRoot* m, int actorId, int level, int skinId, int weaponId,
                                   std::vector<BuffSelInfo> buffs, ActorRoot::ActorHandler dieHandler) {
  return Steps(m, actorId, level, skinId, weaponId, false, std::move(buffs), std::move(dieHandler));
}

// The vector and handler are taken by value because the coroutine outlives the call that started
// it. The actor is a bare pointer and must stay alive across both frame waits.
eng::Routine MasterLoad::Steps(ActorRoot* m, int actorId, int level, int skinId, int weaponId, bool fullHp,
                               std::vector<BuffSelInfo> buffs, ActorRoot::ActorHandler dieHandler) {
  m->SwitchSkin(actorId, false, skinId);
  co_await eng::NextFrame();

  FightActors::ApplyActorRow(m, actorId, level, fullHp);
  co_await eng::NextFrame();

  DataMgr* data = DataMgr::Instance();
  FightActors::EquipAndBorn(m, weaponId, data->GetWeaponLv(weaponId), std::move(dieHandler), data->PlayerName());
  // Buffs come last, since the character row assigns the attributes outright and would overwrite
  // what they changed. A fresh run passes an empty list.
  FightActors::ReapplyBuffs(m, buffs);
}

bool MasterLoad::RestoreHp(ActorRoot* m, int actorId, int levelThen, int levelNow, int cachedHp) {
  int hp = cachedHp;
  bool known = true;
  // At an unchanged level no row is looked up and the answer is true. Otherwise, with a maximum of
  // 100 then and 130 now, a cached 40 becomes 70.
  if (levelThen != levelNow) {
    auto* cfg = CfgMgr::Instance();
    const ActorCfgEntry* now = cfg->GetEntry<ActorCfgEntry>(actorId * 1000 + levelNow);
    const ActorCfgEntry* then = cfg->GetEntry<ActorCfgEntry>(actorId * 1000 + levelThen);
    known = now && then;
    if (known) hp += now->MaxHp - then->MaxHp;
  }
  // The inner max keeps the upper bound at 1 or more, as clamp needs its bounds in order even when
  // MaxHp is 0.
  m->CurHp = std::clamp(hp, 1, std::max(1, m->MaxHp));
  m->RefreshHpProgress();
  return known;
}

}  // namespace game

