#pragma once
// Our own ad network, behind the calls an ad-mediation SDK offers: init with
// an app id and key, rewarded-video status / load / ready / show, and
// interstitial ready / show. Loads fill after a delay at the configured fill
// rate; a rewarded video plays as a full-screen overlay made from the
// creative template; the init answer and every video notification are sent
// from the network's own thread (AdNotifier).
//
// Its clock is the main loop's unscaled time, read once per frame, so a run
// with a fixed frame time sees the same notifications in the same frames.
#include <map>
#include <memory>
#include <string>

#include "engine/ads/AdListeners.h"
#include "engine/ads/AdNetworkSettings.h"

namespace eng {

class AdOverlay;

class AdNetwork {
 public:
  // Settings for the next Init (the current ones stay until then).
  static void Configure(const AdNetworkSettings& settings);
  static const AdNetworkSettings& Settings();

  static void SetDebugLog(bool on);
  // Answers once, later, on the notification thread.
  static void Init(const std::string& appId, const std::string& appKey, std::shared_ptr<AdInitListener> listener);
  static bool IsInitialised();
  static void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener);

  // {"isLoading":bool,"isReady":bool}; empty before the init succeeded.
  static std::string CheckRewardedVideoStatus(const std::string& placementId);
  static void LoadRewardedVideo(const std::string& placementId, const std::map<std::string, std::string>& extra);
  static bool HasRewardedVideo(const std::string& placementId);
  static void ShowRewardedVideo(const std::string& placementId);

  // The game loads no interstitials, so none is ever ready.
  static bool HasInterstitial(const std::string& placementId);
  static void ShowInterstitial(const std::string& placementId);

  // The overlay of the video being shown, if any.
  static AdOverlay* ShowingOverlay();
  // Loads started so far (for tools and tests).
  static int LoadRequestCount();

  // Called by the overlay.
  static void OverlayClicked();
  static void OverlayCloseRequested();

  // Drops every placement, listener and pending answer (tests, shutdown).
  static void Reset();
};

}  // namespace eng
