#pragma once
// The endless death window (UI state 2): the shared five-second revive
// offer (common's UIReviveOfferWnd), answered by the battle scene.
#include "game/modes/common/UIReviveOfferWnd.h"

namespace game {

class UIDeadWnd : public UIReviveOfferWnd {
 public:
  static constexpr const char* C_WndName = "UIDeadWnd";

  static void Reflect(eng::TypeInfo& t);
};

}  // namespace game
