#pragma once
// A lower-level pointer listener: turns raw pointer notifications into down,
// up, click, hold (after 0.35 s of real time) and drag events, and forwards
// them along a chain of listeners (DragNext). A press that travelled more
// than 40 UI units, or was held, does not click.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
class CanvasScaler;
class TypeInfo;
}  // namespace eng

namespace game {

using UIListenerEvent = eng::Event<eng::PointerEventData&>;

class UIEventListener : public eng::Component,
                        public eng::IPointerDownHandler,
                        public eng::IPointerUpHandler,
                        public eng::IPointerClickHandler,
                        public eng::IPointerEnterHandler,
                        public eng::IPointerExitHandler,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler,
                        public eng::IEndDragHandler,
                        public eng::IDropHandler {
 public:
  static constexpr float _holdTimeValue = 0.35f;
  static constexpr float _clickAreaValue = 40;

  eng::Ref<UIEventListener> DragNext;
  eng::Ref<eng::CanvasScaler> BindCanvasScaler;
  UIListenerEvent OnDownEvent, OnUpEvent, OnClickEvent, OnHoldStartEvent, OnHoldEvent, OnHoldEndEvent,
      OnDragStartEvent, OnDragEvent, OnDragEndEvent, OnDropEvent, OnPointerEnterEvent, OnPointerExitEvent;

  static void Reflect(eng::TypeInfo& t);
  void Update() override;
  void LateUpdate() override;

  // Whether a press was in progress; the gesture resets at the end of the frame.
  bool ClearInputStatus();
  eng::Vec2 GetPointerDownPosition() const { return _downPosition; }
  float ChangeScreenValueToWnd(float v) const;
  bool IsDown() const { return _isDown; }
  bool IsHold() const { return _isHold; }
  bool CanClick() const { return _canClick; }

  void OnPointerDown(eng::PointerEventData& e) override;
  void OnPointerUp(eng::PointerEventData& e) override;
  void OnPointerClick(eng::PointerEventData& e) override;
  void OnPointerEnter(eng::PointerEventData& e) override;
  void OnPointerExit(eng::PointerEventData& e) override;
  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;
  void OnDrop(eng::PointerEventData& e) override;

 private:
  template <class F>
  void ForChain(F&& f);
  void CheckTravel(const eng::PointerEventData& e, bool screenTest);
  void Down(eng::PointerEventData& e);
  void Up(eng::PointerEventData& e);
  bool _isDown = false;
  bool _isHold = false;
  bool _canClick = false;
  double _downTimestamp = 0;
  eng::Vec2 _downPosition{0};
  eng::PointerEventData _holdPointerEventData;
  bool _needClearInputStatus = false;
};

}  // namespace game
