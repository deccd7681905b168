/*
 * Hooks the close button when the window is shown; a click does nothing if there is no UI service
 * by then.
 */
#include "game/home/UIBackWnd.h"

#include "engine/core/Reflection.h"
#include "game/ui/UIButton.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(UIBackWnd);

void UIBackWnd::Reflect(eng::TypeInfo& t) { t.Field("CloseBtn", &UIBackWnd::CloseBtn); }

void UIBackWnd::OnShow() {
  if (UIButton* b = CloseBtn.Get()) Hook(b->OnClickEvent, [] {
      if (UIService* ui = UIService::Instance()) ui->BackDefault();
    });
}

}  // namespace game
