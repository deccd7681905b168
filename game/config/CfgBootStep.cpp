// Boot step 7: every table, one per frame, before the saves that need them;
// step 8 is the extra frame the boot waits afterwards.
#include "engine/core/Log.h"
#include "game/config/CfgMgr.h"
#include "game/foundation/BootSteps.h"

namespace game {
namespace {
const bool kStep7 = BootSteps::Add({7, "CfgMgr.LoadAllCfgAsync", nullptr,
                                    [] { return CfgMgr::Instance()->LoadAllCfgAsync(nullptr); }, true});
const bool kStep8 = BootSteps::Add({8, "wait one frame", [] {}, nullptr, true});
}  // namespace
}  // namespace game
