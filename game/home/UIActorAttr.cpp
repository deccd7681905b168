/*
 * Puts ready-made strings into one row of the window. The row knows neither its attribute nor its
 * level; its owner formats the values and decides when the arrow shows. Unassigned parts are
 * skipped.
 */
#include "game/home/UIActorAttr.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

DB_REGISTER_COMPONENT(UIActorAttr);

void UIActorAttr::Reflect(eng::TypeInfo& t) {
  t.Field("_typeText", &UIActorAttr::_typeText)
      .Field("_curText", &UIActorAttr::_curText)
      .Field("_nextGo", &UIActorAttr::_nextGo)
      .Field("_nextText", &UIActorAttr::_nextText);
}

void UIActorAttr::Init(const std::string& label) {
  if (eng::Text* t = _typeText.Get()) t->SetText(label);
}

// Pass an empty next at the top level; the arrow is switched separately through SetNextGoActive.
void UIActorAttr::SetValue(const std::string& cur, const std::string& next) {
  if (eng::Text* t = _curText.Get()) t->SetText(cur);
  if (eng::Text* t = _nextText.Get()) t->SetText(next);
}

void UIActorAttr::SetNextGoActive(bool active) {
  if (eng::GameObject* g = _nextGo.Get()) g->SetActive(active);
}

void UIActorAttr::Show() { GetGameObject()->SetActive(true); }
void UIActorAttr::Hide() { GetGameObject()->SetActive(false); }
void UIActorAttr::Destroy() { eng::World::Destroy(GetGameObject()); }

}  // namespace game
