#pragma once
// The rewarded-video side of the ad manager: answers at once when no video
// is ready (or in the screen-recording build), otherwise hands the show to
// the adapter with a handler that counts the ended session.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/platform/AdSessionDelegate.h"

namespace game {

class RVAdBridge : public eng::Component {
 public:
  static constexpr const char* C_HolderName = "Sdk.RVAdBridge";

  // Makes the holder object (kept across scenes) if needed and adds a bridge.
  static RVAdBridge* CreateBridge();

  bool ShowAd(const std::string& adPId, AdSessionDelegate handler, std::shared_ptr<void> tag, const std::string& name);
  bool CheckAdIsOk() const;
  // Asks for a load when no video is ready, then waits one frame.
  eng::Routine DoWorkSession();
};

}  // namespace game
