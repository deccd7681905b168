#pragma once
// An on/off switch: a click flips IsOn and shows or hides its Graphic.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class Graphic;
class TypeInfo;

class Toggle : public Component, public IPointerClickHandler {
 public:
  Ref<Graphic> Checkmark;  // field "Graphic"
  bool Interactable = true;
  Event<bool> OnValueChanged;

  static void Reflect(TypeInfo& t);
  void OnEnable() override;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on, bool notify = true);
  void OnPointerClick(PointerEventData& e) override;

 private:
  void UpdateVisual();
  bool _isOn = true;
};

}  // namespace eng
