/*
 * Fills the endless HUD's own wave label and start tip, and hands the buff choice to the shared
 * fight HUD, which also does the set-up on show.
 */
#include "game/modes/endless/UIBattleWnd.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/TextFormat.h"
#include "game/ui/UIButton.h"

namespace game {

DB_REGISTER_COMPONENT(UIBattleWnd);

void UIBattleWnd::Reflect(eng::TypeInfo& t) { UIFightHudWnd::ReflectShared<UIBattleWnd>(t); }

void UIBattleWnd::OnShow() { ShowShared(); }

// The number replaces {0} as it is given, with no offset added: level 3 reads as wave 3.
void UIBattleWnd::UpdateLevelInfo(int level) { SetText(LevelInfoText, TextFormat(C_LevelInfoFmt, level)); }

void UIBattleWnd::ShowBeginTipPanel(const std::string& tip) {
  SetText(BeginTipText, tip);
  ShowBeginTip();
}

void UIBattleWnd::ShowSelBuffPanel(const std::vector<BuffCfgEntry>& offer, SelBuffHandler handler) {
  ShowBuffChoice(offer, std::move(handler));
}

}  // namespace game
