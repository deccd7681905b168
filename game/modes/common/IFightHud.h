#pragma once
// What a fight run drives on its HUD in both modes; the chapter's
// IPveMainWnd and the endless IBattleWnd add the mode's own counters and tips.
#include <functional>
#include <string>
#include <vector>

#include "game/config/BuffCfgEntry.h"

namespace game {

class IFightHud {
 public:
  // Index 0-2 of the chosen offer and its multiplier (1, or 2 after an ad).
  using SelBuffHandler = std::function<void(int idx, int mult)>;

  virtual ~IFightHud() = default;
  virtual void ShowLevelInfoPanel(bool show) = 0;
  virtual void UpdateRemainInfo(int remain, int total) = 0;
  virtual void ShowOverTipPanel(const std::string& text) = 0;
  virtual void ShowSelBuffPanel(const std::vector<BuffCfgEntry>& offer, SelBuffHandler handler) = 0;
  // The hand hint of the move guide.
  virtual void ShowGuidPanel(bool show) = 0;
};

}  // namespace game
