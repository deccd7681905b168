#include "game/modes/chapter/UIPveDeadWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/modes/chapter/PveScene.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPveDeadWnd);

void UIPveDeadWnd::Reflect(eng::TypeInfo& t) { UIReviveOfferWnd::ReflectShared<UIPveDeadWnd>(t); }

void UIPveDeadWnd::Revive() {
  if (PveScene* s = Scene.Get()) s->OnReviveVideoPaid();
}

void UIPveDeadWnd::GameOver() {
  if (PveScene* s = Scene.Get()) s->OnOver();
}

}  // namespace game
