#pragma once
// The chapter's revive offer (UI state 2), shown by the death stage: the
// shared five-second offer (common's UIReviveOfferWnd), answered by the
// chapter scene.
#include "game/modes/common/UIReviveOfferWnd.h"

namespace game {

class UIPveDeadWnd : public UIReviveOfferWnd {
 public:
  static constexpr const char* C_WndName = "UIPveDeadWnd";

  static void Reflect(eng::TypeInfo& t);
};

}  // namespace game
