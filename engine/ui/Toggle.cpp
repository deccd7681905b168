/*
 * Clicks and callers both change the state through SetIsOn, which updates the graphic before it
 * invokes the event, so listeners find the new state already on show.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace eng {

DB_REGISTER_COMPONENT(Toggle);

void Toggle::Reflect(TypeInfo& t) {
  t.Field("Graphic", &Toggle::Checkmark).Field("Interactable", &Toggle::Interactable).Field("IsOn", &Toggle::_isOn);
}

void Toggle::OnEnable() { UpdateVisual(); }

void Toggle::SetIsOn(bool on, bool notify) {
  // Setting the value it already has neither touches the graphic nor notifies.
  if (on == _isOn) return;
  _isOn = on;
  UpdateVisual();
  if (notify) OnValueChanged.Invoke(_isOn);
}

void Toggle::UpdateVisual() {
  if (Graphic* g = Checkmark.Get()) g->SetEnabled(_isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (Interactable && UiSystem::IsInteractable(GetGameObject())) SetIsOn(!_isOn);
}

}  // namespace eng
