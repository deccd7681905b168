#pragma once
// What the endless controller drives on the fight HUD. UIBattleWnd
// implements it; the controller reaches the window through this face only.
#include <functional>
#include <string>
#include <vector>

#include "game/config/BuffCfgEntry.h"

namespace game {

class IBattleWnd {
 public:
  // Index 0-2 of the chosen offer and its multiplier (1, or 2 after an ad).
  using SelBuffHandler = std::function<void(int idx, int mult)>;

  virtual ~IBattleWnd() = default;
  virtual void ShowLevelInfoPanel(bool show) = 0;
  virtual void UpdateLevelInfo(int level) = 0;
  virtual void UpdateRemainInfo(int remain, int total) = 0;
  virtual void ShowBeginTipPanel(const std::string& tip) = 0;
  virtual void ShowOverTipPanel(const std::string& tip) = 0;
  virtual void ShowGuidPanel(bool show) = 0;
  virtual void ShowSelBuffPanel(const std::vector<BuffCfgEntry>& offer, SelBuffHandler handler) = 0;
};

}  // namespace game
