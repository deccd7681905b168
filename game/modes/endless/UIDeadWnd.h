#pragma once
// The endless death window (UI state 2): the shared five-second revive
// offer, answered by the battle scene.
#include "game/modes/common/UIReviveOfferWnd.h"

namespace game {

class UIDeadWnd : public UIReviveOfferWnd {
 public:
  static void Reflect(eng::TypeInfo& t);

 protected:
  void Revive() override;
  void GameOver() override;
};

}  // namespace game
