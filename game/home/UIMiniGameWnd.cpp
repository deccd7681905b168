/*
 * Registers the window as a component; its behaviour comes from UIBackWnd.
 */
#include "game/home/UIMiniGameWnd.h"

#include "engine/core/Reflection.h"

namespace game {

DB_REGISTER_COMPONENT(UIMiniGameWnd);

}  // namespace game
