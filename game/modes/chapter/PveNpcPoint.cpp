/*
 * Registers the spawn-point marker, a component without fields or behaviour of its own.
 */
#include "game/modes/chapter/PveNpcPoint.h"

#include "engine/core/Reflection.h"

namespace game {

DB_REGISTER_COMPONENT(PveNpcPoint);

}  // namespace game
