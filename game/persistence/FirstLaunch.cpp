/*
 * Decides from two facts, the battle count and a cached chapter run, which the overload without
 * arguments gathers.
 */
#include "game/persistence/FirstLaunch.h"

#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"

namespace game {

bool ShouldStartFirstChapter(int battledCnt, bool hasChapterRunCache) {
  return battledCnt == 0 && !hasChapterRunCache;
}

bool ShouldStartFirstChapter() {
  DataMgr* data = DataMgr::Instance();
  PveData* pve = PveData::Instance();
  // A missing manager counts as no battles or no run.
  return ShouldStartFirstChapter(data ? data->BattledCnt() : 0, pve && pve->GetCacheStorage() != nullptr);
}

}  // namespace game
