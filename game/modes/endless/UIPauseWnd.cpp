/*
 * Registers the endless pause window with its reflected fields; its behaviour is inherited.
 */
#include "game/modes/endless/UIPauseWnd.h"

#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPauseWnd);

void UIPauseWnd::Reflect(eng::TypeInfo& t) { ReflectShared<UIPauseWnd>(t); }

}  // namespace game
