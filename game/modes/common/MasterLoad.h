#pragma once
// The player readied for a fight, one step a frame, the same in both fights:
// skin, then the character row, then weapon and birth (and, from a run
// cache, the buffs chosen before). The mode reads the profile's character
// before the first step and keeps its own camera, cache and coin bookkeeping.
#include <vector>

#include "engine/core/Routine.h"
#include "game/actors/ActorRoot.h"
#include "game/persistence/BuffSelInfo.h"

namespace game {

class MasterLoad {
 public:
  // A fresh run: the chosen skin, full health, weaponId at its profile level.
  static eng::Routine FromProfile(ActorRoot* master, int actorId, int level, int skinId, int weaponId,
                                  ActorRoot::ActorHandler dieHandler);
  // A cached run: health stays for RestoreHp; the cached weapon, then the
  // cached buffs again. Ends in the frame of the weapon, without waiting.
  static eng::Routine FromCache(ActorRoot* master, int actorId, int level, int skinId, int weaponId,
                                std::vector<BuffSelInfo> buffs, ActorRoot::ActorHandler dieHandler);
  // The cached health carried to the character's current level (what the
  // maximum grew by is added), kept within 1 and the maximum: a damaged
  // cache must neither revive a dead player nor overfill the bar. False
  // when a level row is missing; the cached health stands then.
  static bool RestoreHp(ActorRoot* master, int actorId, int levelThen, int levelNow, int cachedHp);

 private:
  static eng::Routine Steps(ActorRoot* master, int actorId, int level, int skinId, int weaponId, bool fullHp,
                            std::vector<BuffSelInfo> buffs, ActorRoot::ActorHandler dieHandler);
};

}  // namespace game
