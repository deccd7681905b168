/*
 * Fills one outfit row from values the caller has already worked out, skipping whatever text or
 * object the layout leaves unbound.
 */
#include "game/home/UISkinItem.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/foundation/TextFormat.h"

namespace game {

DB_REGISTER_COMPONENT(UISkinItem);

void UISkinItem::Reflect(eng::TypeInfo& t) {
  t.Field("_nameText", &UISkinItem::_nameText)
      .Field("_stateText", &UISkinItem::_stateText)
      .Field("_wornGo", &UISkinItem::_wornGo)
      .Field("_lockGo", &UISkinItem::_lockGo);
}

void UISkinItem::Set(const std::string& name, int needLv, bool unlocked, bool worn) {
  if (eng::Text* t = _nameText.Get()) t->SetText(name);
  // Worn wins over unlocked: a worn outfit below its level still reads as worn, while its lock
  // shows.
  if (eng::Text* t = _stateText.Get())
    t->SetText(worn ? C_WornText : unlocked ? C_OwnedText : TextFormat(C_LockedText, needLv));
  if (eng::GameObject* g = _wornGo.Get()) g->SetActive(worn);
  if (eng::GameObject* g = _lockGo.Get()) g->SetActive(!unlocked);
}

}  // namespace game
