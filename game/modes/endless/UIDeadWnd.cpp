/*
 * Registers the endless death window with its reflected fields; its behaviour is inherited.
 */
#include "game/modes/endless/UIDeadWnd.h"

#include "engine/ui/Text.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIDeadWnd);

void UIDeadWnd::Reflect(eng::TypeInfo& t) { ReflectShared<UIDeadWnd>(t); }

}  // namespace game
