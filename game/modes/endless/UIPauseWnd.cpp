#include "game/modes/endless/UIPauseWnd.h"

#include "engine/core/Reflection.h"
#include "game/modes/endless/BattleScene.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPauseWnd);

void UIPauseWnd::Reflect(eng::TypeInfo& t) {
  t.Field("OverBtn", &UIPauseWnd::OverBtn).Field("CancelBtn", &UIPauseWnd::CancelBtn);
}

void UIPauseWnd::OnShow() {
  if (UIButton* b = OverBtn.Get())
    Hook(b->OnClickEvent, [this] {
      if (BattleScene* s = Scene.Get()) s->OnOverImmediately();
    });
  if (UIButton* b = CancelBtn.Get())
    Hook(b->OnClickEvent, [this] {
      if (BattleScene* s = Scene.Get()) s->OnGoOn();
    });
}

}  // namespace game
