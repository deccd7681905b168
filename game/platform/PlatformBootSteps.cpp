// Boot steps 1, 4, 5, 6 and 13: analytics first of all services, the ad
// manager, the native bridges, the notification manager, and the gameplay
// events last, right before the boot leaves. Each logs the name of the
// object or service it made.
#include "engine/core/Log.h"
#include "game/foundation/BootSteps.h"
#include "game/platform/AdMgr.h"
#include "game/platform/GASys.h"
#include "game/platform/SdkMgr.h"

namespace game {
namespace {
const bool kStep1 = BootSteps::Add({1, "SdkMgr.Instance", [] { eng::Log::Info(SdkMgr::Instance()->Name()); }, nullptr, true});
const bool kStep4 = BootSteps::Add({4, "AdMgr.Instance", [] { eng::Log::Info(AdMgr::Instance()->Name()); }, nullptr, true});
const bool kStep13 = BootSteps::Add({13, "GASys.Init", [] { GASys::Init(); }, nullptr, false});
}  // namespace
}  // namespace game
