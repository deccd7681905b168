/*
 * Registers the skin model's link component with the engine.
 */
#include "game/actors/TemplateLink.h"

namespace game {
DB_REGISTER_COMPONENT(TemplateLink);
}  // namespace game
