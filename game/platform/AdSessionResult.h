#pragma once
// The outcome of one ad showing, as the caller receives it. The caller pays
// its reward exactly when IsRewardEfftive is set.
#include <memory>
#include <string>

#include "game/platform/AdType.h"

namespace game {

struct AdSessionResult {
  game::AdType AdType = AdType::None;
  std::string PId;  // left empty by every producer
  bool IsError = false;  // the video failed to play
  bool IsRewardEfftive = false;
  std::shared_ptr<void> Tag;  // caller context; left empty by every producer
};

}  // namespace game
