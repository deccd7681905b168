#include "engine/core/Log.h"
#include "game/modes/chapter/PveLogic.h"

// Until the player's and the boss's state machines are on this branch the
// controller cannot switch the player's state, set the boss's rest or run
// the first-play guides; these say so once instead of pretending.
namespace game {

namespace {
void NotYet(const char* what) {
  static bool told = false;
  if (!told) eng::Log::Error(std::string("PveLogic: no behaviour layer yet: ") + what);
  told = true;
}
}  // namespace

void PveLogic::SwitchMasterToIdle() { NotYet("player state switch"); }
void PveLogic::SetBossAttackCd(float) { NotYet("boss attack rest"); }
void PveLogic::OnCompleteIntro() { NotYet("first-play guides"); }
void PveLogic::DestroyGuides() {}

}  // namespace game
