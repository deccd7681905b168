#include "game/modes/endless/UIDeadWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/modes/endless/BattleScene.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIDeadWnd);

void UIDeadWnd::Reflect(eng::TypeInfo& t) { UIReviveOfferWnd::ReflectShared<UIDeadWnd>(t); }

void UIDeadWnd::Revive() {
  if (BattleScene* s = Scene.Get()) s->OnReviveVideoPaid();
}

void UIDeadWnd::GameOver() {
  if (BattleScene* s = Scene.Get()) s->OnOver();
}

}  // namespace game
