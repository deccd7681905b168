#pragma once
// What the chapter controller drives on the fight HUD. UIPveMainWnd
// implements it; the controller reaches the window through this face only,
// so the run's flow does not depend on how the HUD is laid out.
#include <string>

#include "game/modes/common/IFightHud.h"

namespace game {

class IPveMainWnd : public IFightHud {
 public:
  virtual void UpdateLevelInfo(int level, int total) = 0;
  virtual void ShowBeginTipPanel(const std::string& waveText, const std::string& leftText) = 0;
  virtual void ShowKillBossTipPanel() = 0;
};

}  // namespace game
