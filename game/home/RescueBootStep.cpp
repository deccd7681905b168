// Boot step 12, first half: the rescue task record, after the profile and the
// chapter history it reads (steps 10 and 11); the audio service follows in
// the same frame.
#include "game/foundation/BootSteps.h"
#include "game/home/AutoRescueTaskSys.h"

namespace game {
namespace {
const bool kStep12 = BootSteps::Add({12, "AutoRescueTaskSys.Init", [] { AutoRescueTaskSys::Init(); }, nullptr, false});
}  // namespace
}  // namespace game
