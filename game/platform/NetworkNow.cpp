/*
 * Takes the current time from NTPMgr rather than the device clock.
 */
#include "game/platform/NetworkNow.h"

#include "game/nettime/NTPMgr.h"

namespace game {

int64_t NetworkNowSec() { return NTPMgr::Instance()->GetCurNTPTimeStampSec(); }

}  // namespace game
