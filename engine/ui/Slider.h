#pragma once
// A value between MinValue and MaxValue shown by a fill rectangle (its
// anchors follow the value) and an optional handle; the pointer sets it by
// pressing or dragging along the fill's parent.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

namespace eng {

class RectTransform;
class TypeInfo;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Component, public IPointerDownHandler, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> FillRect;
  Ref<RectTransform> HandleRect;
  SliderDirection Direction = SliderDirection::LeftToRight;
  float MinValue = 0;
  float MaxValue = 1;
  bool WholeNumbers = false;
  bool Interactable = true;
  Event<float> OnValueChanged;

  static void Reflect(TypeInfo& t);
  void Awake() override;
  void OnEnable() override;

  float Value() const { return _value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.UseDragThreshold = false; }

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  void FromPointer(PointerEventData& e);
  float _value = 0;
};

}  // namespace eng
