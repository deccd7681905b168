#pragma once
// The only code that talks to the ad network (engine/ads, where a phone
// build has its mediation SDK): init, keeping a rewarded video loaded,
// showing it, turning its notifications into one AdSessionResult per
// showing, muting the game while a video plays, and the ad analytics.
// The network's notifications arrive on its own thread; they are queued
// onto the main thread (MainThreadQueue) before they touch anything.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <optional>

#include "engine/ads/AdListeners.h"
#include "engine/ads/AdNetworkSettings.h"
#include "engine/core/Component.h"
#include "game/foundation/SceneInstance.h"
#include "engine/core/Json.h"
#include "game/platform/AdSessionDelegate.h"

namespace game {

class TopOnSdk : public SceneInstance<TopOnSdk> {
 public:
  static constexpr const char* C_CompleteAdTimesKey = "CompleteAdTimes";

  // What the network's status query answers.
  struct State {
    bool isLoading = false;
    bool isReady = false;
    static constexpr auto JsonFields() { return std::tuple{DB_JF(State, isLoading), DB_JF(State, isReady)}; }
  };

  using InitHandler = std::function<void(bool success, const std::string& message)>;

  class SDKInitListener : public eng::AdInitListener {
   public:
    explicit SDKInitListener(InitHandler callback) : _callback(std::move(callback)) {}
    void OnSdkInitSuccess() override;
    void OnSdkInitFail(const std::string& message) override;

   private:
    InitHandler _callback;
  };

  // The ad network's behaviour comes from the build settings; "--ads MODE"
  // sets the mode over them, and tests may replace them whole.
  static inline std::string S_AdsModeOverride;
  static inline std::optional<eng::AdNetworkSettings> S_NetworkSettingsOverride;
  static eng::AdNetworkSettings NetworkSettings();

  // Created on first use on the object "TopOnSdk", kept across scenes.
  static TopOnSdk* Instance();
  // The instance, or null; never creates.
  static TopOnSdk* Current() { return SceneInstance<TopOnSdk>::Instance(); }

  std::string rewardvideoid;
  std::string interstitalid;
  std::string appid;
  std::string appkey;
  bool SdkIsActive = false;
  std::map<std::string, std::string> jsonmap;
  std::string adName;
  bool isReward = false;
  bool isShowAd = false;

  void Init(InitHandler callback);
  void LoadVideo();
  bool HaveVideo() const;
  void ShowRewordAd(const std::string& name, AdSessionDelegate handler, std::shared_ptr<void> tag);
  bool HaveInterstitialAd() const;
  void ShowInterstitialAd();
  void LoadInterstitialAd() {}

  static void ADEvent(const std::string& state, const std::string& type);

  const AdSessionDelegate& RewardadSessionDelegate() const { return rewardadSessionDelegate; }
  // A show request was accepted and its showing has not ended yet.
  bool HasOpenSession() const { return _sessionOpen; }

  // The network's notifications, on the main thread.
  void OnVideoStart();
  void OnVideoEnd();
  void OnVideoClick();
  void OnReward();
  void OnPlayFail(const std::string& error);
  void OnClose();

  void OnDestroy() override;

 private:
  // Ends the open showing once: the handler gets exactly one result.
  void EndSession(const AdSessionResult& result);

  AdSessionDelegate rewardadSessionDelegate;
  bool _sessionOpen = false;
};

}  // namespace game
