#pragma once
// A pop-up that a tap anywhere on it closes.
#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class KorinPopUp : public eng::Component, public eng::IPointerClickHandler {
 public:
  void OnPointerClick(eng::PointerEventData& e) override;
};

}  // namespace game
