// Boot steps 10 and 11: the player store, then the chapter store and its run
// cache (both need the tables of step 7).
#include "game/foundation/BootSteps.h"
#include "game/persistence/DataMgr.h"
#include "game/persistence/PveData.h"

namespace game {
namespace {
const bool kStep10 = BootSteps::Add({10, "DataMgr.Load", [] { DataMgr::Instance()->Load(); }, nullptr, true});
const bool kStep11 = BootSteps::Add({11, "PveData.Load", [] { PveData::Instance()->Load(); }, nullptr, true});
}  // namespace
}  // namespace game
