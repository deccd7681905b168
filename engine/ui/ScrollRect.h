#pragma once
// A scroll area: the Content moves inside the Viewport under a drag or the
// wheel, glides on with inertia after release, and is held inside (Clamped)
// or pulled back (Elastic) at the edges. Runs in unscaled time, so lists
// scroll while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiRect.h"

namespace eng {

class RectTransform;
class TypeInfo;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  Ref<RectTransform> Content;
  Ref<RectTransform> Viewport;  // absent: this object's own rectangle
  bool Horizontal = true;
  bool Vertical = true;
  MovementType Movement = MovementType::Elastic;
  float Elasticity = 0.1f;
  bool Inertia = true;
  float DecelerationRate = 0.135f;
  float ScrollSensitivity = 20;
  Ref<GameObject> HorizontalScrollbar;
  Ref<GameObject> VerticalScrollbar;
  Vec2 Velocity{0};
  Event<Vec2> OnValueChanged;  // normalised position

  static void Reflect(TypeInfo& t);

  RectTransform* ViewRect();
  // 0..1 per axis: (0, 0) bottom-left of the content in view, (0, 1) its top.
  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 p);
  void StopMovement() { Velocity = Vec2(0); }
  bool IsDragging() const { return _dragging; }

  void OnDisable() override;
  void LateUpdate() override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  UiRect ContentBounds();  // in the viewport's space, widened to the view
  Vec2 CalculateOffset(Vec2 delta);
  void SetContentPosition(Vec2 p);
  Vec2 _pointerStart{0};
  Vec2 _contentStart{0};
  Vec2 _prevPosition{0};
  bool _dragging = false;
  bool _hasPrev = false;
};

}  // namespace eng
