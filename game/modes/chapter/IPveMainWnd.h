#pragma once
// What the chapter controller drives on the fight HUD. UIPveMainWnd
// implements it; the controller reaches the window through this face only,
// so the run's flow does not depend on how the HUD is laid out.
#include <functional>
#include <string>
#include <vector>

#include "game/config/BuffCfgEntry.h"

namespace game {

class IPveMainWnd {
 public:
  // Index 0-2 of the chosen row and its multiplier (1, or 2 after an ad).
  using SelBuffHandler = std::function<void(int idx, int mult)>;

  virtual ~IPveMainWnd() = default;
  virtual void ShowLevelInfoPanel(bool show) = 0;
  virtual void UpdateLevelInfo(int level, int total) = 0;
  virtual void UpdateRemainInfo(int remain, int total) = 0;
  virtual void ShowBeginTipPanel(const std::string& waveText, const std::string& leftText) = 0;
  virtual void ShowOverTipPanel(const std::string& text) = 0;
  virtual void ShowKillBossTipPanel() = 0;
  virtual void ShowSelBuffPanel(const std::vector<BuffCfgEntry>& rows, SelBuffHandler handler) = 0;
  // The hand hint of the move guide.
  virtual void ShowGuidPanel(bool show) = 0;
};

}  // namespace game
