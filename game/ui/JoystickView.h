#pragma once
// Draws the on-screen joystick on a UI canvas: the base image where the
// joystick's base is and the knob image where its knob is, sized to the
// joystick's radius, shown while the joystick shows its base and hidden
// while it is switched off. Base and Knob are children of this object. Both
// are placed in LateUpdate, after the joystick has read this frame's
// fingers, and never take the pointer.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/input/VariableJoystick.h"
#include "engine/ui/RectTransform.h"

namespace game {

class JoystickView : public eng::Component {
 public:
  eng::Ref<eng::VariableJoystick> Joystick;
  eng::Ref<eng::RectTransform> Base;
  eng::Ref<eng::RectTransform> Knob;
  float KnobScale = 0.5f;  // knob diameter over the base's

  static void Reflect(eng::TypeInfo& t);

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Show(bool visible);
};

}  // namespace game
