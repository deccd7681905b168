#pragma once
// The interstitial side of the ad manager. The game never loads
// interstitials, so in practice none is ever shown.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/platform/AdSessionDelegate.h"

namespace game {

class INAdBridge : public eng::Component {
 public:
  static constexpr const char* C_HolderName = "Sdk.INAdBridge";

  static INAdBridge* CreateBridge();
  static void DestroyBridge();

  // Shows an interstitial if one is ready; the handler is never called.
  bool ShowAd(const std::string& adPId, AdSessionDelegate handler, std::shared_ptr<void> tag);
  bool CheckAdIsOk() const;
};

}  // namespace game
