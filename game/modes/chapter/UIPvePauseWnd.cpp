/*
 * Registers the chapter's pause window and reflects it through the shared fields alone.
 */
#include "game/modes/chapter/UIPvePauseWnd.h"

#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPvePauseWnd);

void UIPvePauseWnd::Reflect(eng::TypeInfo& t) { ReflectShared<UIPvePauseWnd>(t); }

}  // namespace game
