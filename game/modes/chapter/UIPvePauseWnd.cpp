#include "game/modes/chapter/UIPvePauseWnd.h"

#include "engine/core/Reflection.h"
#include "game/modes/chapter/PveScene.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIPvePauseWnd);

void UIPvePauseWnd::Reflect(eng::TypeInfo& t) {
  t.Field("OverBtn", &UIPvePauseWnd::OverBtn).Field("CancelBtn", &UIPvePauseWnd::CancelBtn);
}

void UIPvePauseWnd::OnShow() {
  if (UIButton* b = OverBtn.Get()) Hook(b->OnClickEvent, [this] {
      if (PveScene* s = Scene.Get()) s->OnOverImmediately();
    });
  if (UIButton* b = CancelBtn.Get()) Hook(b->OnClickEvent, [this] {
      if (PveScene* s = Scene.Get()) s->OnGoOn();
    });
}

}  // namespace game
