// Boot steps 9 and 12: the common overlay, then the audio service (12.5: it
// follows the rescue tasks of step 12); each logs the name of its object.
#include "engine/core/Log.h"
#include "game/foundation/BootSteps.h"
#include "game/ui/AudioService.h"
#include "game/ui/UICommon.h"

namespace game {
namespace {
const bool kStep9 = BootSteps::Add({9, "UICommon.Instance",
                                    [] {
                                      UICommon* c = UICommon::Instance();
                                      eng::Log::Info(c ? c->Name() : "UICommon missing");
                                    },
                                    nullptr, true});
const bool kStep12 = BootSteps::Add({12.5f, "AudioService.Instance",
                                     [] {
                                       AudioService* a = AudioService::Instance();
                                       eng::Log::Info(a ? a->Name() : "AudioService missing");
                                     },
                                     nullptr, true});
}  // namespace
}  // namespace game
