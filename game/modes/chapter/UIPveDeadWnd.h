#pragma once
// The chapter's revive offer (UI state 2), shown by the death stage: the
// shared five-second offer, answered by the chapter scene.
#include "game/modes/common/UIReviveOfferWnd.h"

namespace game {

class UIPveDeadWnd : public UIReviveOfferWnd {
 public:
  static void Reflect(eng::TypeInfo& t);

 protected:
  void Revive() override;
  void GameOver() override;
};

}  // namespace game
