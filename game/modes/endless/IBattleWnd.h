#pragma once
// What the endless controller drives on the fight HUD. UIBattleWnd
// implements it; the controller reaches the window through this face only.
#include <string>

#include "game/modes/common/IFightHud.h"

namespace game {

class IBattleWnd : public IFightHud {
 public:
  virtual void UpdateLevelInfo(int level) = 0;
  virtual void ShowBeginTipPanel(const std::string& tip) = 0;
};

}  // namespace game
