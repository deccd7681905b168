#pragma once
// What the ad network tells the app. Every call arrives on the network's own
// notification thread, never on the main thread: listeners hand the work on
// (engine/core/MainThreadQueue.h) and return.
#include <string>

namespace eng {

class AdInitListener {
 public:
  virtual ~AdInitListener() = default;
  virtual void OnSdkInitSuccess() = 0;
  virtual void OnSdkInitFail(const std::string& message) = 0;
};

class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void OnRewardedVideoAdLoaded(const std::string& placementId) = 0;
  virtual void OnRewardedVideoAdLoadFail(const std::string& placementId, const std::string& error) = 0;
  virtual void OnRewardedVideoAdPlayStart(const std::string& placementId) = 0;
  virtual void OnRewardedVideoAdPlayEnd(const std::string& placementId) = 0;
  virtual void OnRewardedVideoAdPlayFail(const std::string& placementId, const std::string& error) = 0;
  virtual void OnRewardedVideoAdPlayClicked(const std::string& placementId) = 0;
  virtual void OnReward(const std::string& placementId) = 0;
  virtual void OnRewardedVideoAdPlayClosed(const std::string& placementId) = 0;
};

}  // namespace eng
