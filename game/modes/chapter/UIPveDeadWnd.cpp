/*
 * Registers the chapter's revive offer and reflects the fields of its shared base.
 */
#include "game/modes/chapter/UIPveDeadWnd.h"

#include "engine/ui/Text.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPveDeadWnd);

void UIPveDeadWnd::Reflect(eng::TypeInfo& t) { ReflectShared<UIPveDeadWnd>(t); }

}  // namespace game
