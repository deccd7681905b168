/*
 * Hooks the pause window's two buttons at each showing; each click looks the scene up afresh and
 * does nothing once it is gone.
 */
#include "game/modes/common/UIFightPauseWnd.h"

#include "game/modes/common/FightScene.h"
#include "game/ui/UIButton.h"

namespace game {

void UIFightPauseWnd::OnShow() {
  if (UIButton* b = OverBtn.Get()) Hook(b->OnClickEvent, [this] {
      if (FightScene* s = Scene.Get()) s->OnOverImmediately();
    });
  if (UIButton* b = CancelBtn.Get()) Hook(b->OnClickEvent, [this] {
      if (FightScene* s = Scene.Get()) s->OnGoOn();
    });
}

}  // namespace game
