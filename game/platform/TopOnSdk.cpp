/*
 * Runs one rewarded showing at a time and turns the network's notifications into a single answer.
 * ShowRewordAd stores the handler and opens the session; VideoListener then queues each playback
 * notification to the main thread, where the On... methods update the flags. OnClose or
 * OnPlayFail, whichever comes first, ends the session through EndSession, and a later one finds it
 * closed and only logs. Init must have succeeded before anything can be loaded or shown, since
 * SdkIsActive guards those calls.
 */
#include "game/platform/TopOnSdk.h"

#include "engine/ads/AdNetwork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "game/foundation/GUtil.h"
#include "game/platform/SdkMgr.h"
#include "game/ui/AudioService.h"

namespace game {
namespace {

// Runs fn on the adapter in the next frame, if it still exists then.
void OnMain(std::function<void(TopOnSdk&)> fn) {
  eng::MainThreadQueue::Post([fn = std::move(fn)] {
    if (TopOnSdk* s = TopOnSdk::Current()) fn(*s);
  });
}

// The network calls this on its own thread; every call only queues work.
class VideoListener : public eng::RewardedVideoListener {
 public:
  explicit VideoListener(std::string placementId) : _pid(std::move(placementId)) {}
  void OnRewardedVideoAdLoaded(const std::string&) override {}
  void OnRewardedVideoAdLoadFail(const std::string&, const std::string&) override {}
  void OnRewardedVideoAdPlayStart(const std::string& pid) override {
    // Notifications for other placements are ignored. The lambda captures no listener state, so it
    // does not matter whether the listener still exists when the queue runs it.
    if (pid == _pid) OnMain([](TopOnSdk& s) { s.OnVideoStart(); });
  }
  void OnRewardedVideoAdPlayEnd(const std::string& pid) override {
    if (pid == _pid) OnMain([](TopOnSdk& s) { s.OnVideoEnd(); });
  }
  void OnRewardedVideoAdPlayFail(const std::string& pid, const std::string& error) override {
    if (pid == _pid) OnMain([error](TopOnSdk& s) { s.OnPlayFail(error); });
  }
  void OnRewardedVideoAdPlayClicked(const std::string& pid) override {
    if (pid == _pid) OnMain([](TopOnSdk& s) { s.OnVideoClick(); });
  }
  void OnReward(const std::string& pid) override {
    if (pid == _pid) OnMain([](TopOnSdk& s) { s.OnReward(); });
  }
  void OnRewardedVideoAdPlayClosed(const std::string& pid) override {
    if (pid == _pid) OnMain([](TopOnSdk& s) { s.OnClose(); });
  }

 private:
  std::string _pid;
};

void Mute(bool on) {
  // An ad must not create the audio service just to mute it.
  if (!AudioService::HasInstance()) return;
  if (on) AudioService::Instance()->EnterMute();
  else AudioService::Instance()->ExitMute();
}

}  // namespace

void TopOnSdk::SDKInitListener::OnSdkInitSuccess() {
  // The callback is copied into the queued work, which may run after this listener is gone.
  // SdkIsActive is set before the callback runs, so the callback can already load a video.
  InitHandler cb = _callback;
  OnMain([cb](TopOnSdk& s) {
    s.SdkIsActive = true;
    eng::Log::Info("TopOnSdk: init succeeded");
    if (cb) cb(true, "");
  });
}

void TopOnSdk::SDKInitListener::OnSdkInitFail(const std::string& message) {
  InitHandler cb = _callback;
  OnMain([cb, message](TopOnSdk& s) {
    s.SdkIsActive = false;
    eng::Log::Error("TopOnSdk: init failed: " + message);
    if (cb) cb(false, message);
  });
}

TopOnSdk* TopOnSdk::Instance() {
  if (TopOnSdk* s = Current()) return s;
  eng::GameObject* go = eng::GameObject::Create("TopOnSdk");
  eng::World::DontDestroyOnLoad(go);
  return go->AddComponent<TopOnSdk>();
}

void TopOnSdk::OnDestroy() {
  // The listener reaches its adapter through Current(), so it is removed only when that finds
  // none.
  if (Current() == nullptr) eng::AdNetwork::SetRewardedVideoListener(nullptr);
}

void TopOnSdk::Init(InitHandler callback) {
  if (auto cfg = GUtil::GetBuildConfig()) {
    // The Android placements serve every platform.
    rewardvideoid = cfg->AndroidRewardvideoid;
    interstitalid = cfg->AndroidInterstitalid;
    appid = cfg->TopOnAndroidAppid;
    appkey = cfg->Appkey;
  }
  // The settings are handed over before the network starts.
  eng::AdNetwork::Configure(NetworkSettings());
  jsonmap = {{"UserId", "test_user_id"}, {"UserExtraData", "test_user_extra_data"}};
  eng::AdNetwork::SetDebugLog(false);
  eng::AdNetwork::Init(appid, appkey, std::make_shared<SDKInitListener>(std::move(callback)));
  // The listener copies the placement id, so the id must be filled in by now; a later change to
  // rewardvideoid would not reach it.
  eng::AdNetwork::SetRewardedVideoListener(std::make_shared<VideoListener>(rewardvideoid));
}

eng::AdNetworkSettings TopOnSdk::NetworkSettings() {
  eng::AdNetworkSettings st;
  if (S_NetworkSettingsOverride) {
    st = *S_NetworkSettingsOverride;
  } else if (auto cfg = GUtil::GetBuildConfig()) {
    if (auto m = eng::AdNetworkModeFromText(cfg->AdNetworkMode)) st.Mode = *m;
    else eng::Log::Error("TopOnSdk: unknown ad network mode " + cfg->AdNetworkMode);
    st.InitDelay = cfg->AdInitDelay;
    st.LoadDelay = cfg->AdLoadDelay;
    st.FillRate = cfg->AdFillRate;
    st.VideoSeconds = cfg->AdVideoSeconds;
  }
  // The mode override is applied last, over either source of settings. Text that names no known
  // mode leaves the earlier mode in place.
  if (!S_AdsModeOverride.empty()) {
    if (auto m = eng::AdNetworkModeFromText(S_AdsModeOverride)) st.Mode = *m;
  }
  return st;
}

void TopOnSdk::LoadVideo() {
  eng::Log::Info("------------------------------AD Load Video-------------------------------");
  if (!SdkIsActive) {
    eng::Log::Error("adstate:广告SDK没初始化好");
    return;
  }
  std::string status = eng::AdNetwork::CheckRewardedVideoStatus(rewardvideoid);
  // An empty status, or one that says neither loading nor ready, leads on to a new load request.
  if (!status.empty()) {
    State st;
    if (!eng::JsonRead(status, st) && (st.isLoading || st.isReady)) return;
  }
  eng::AdNetwork::LoadRewardedVideo(rewardvideoid, jsonmap);
}

bool TopOnSdk::HaveVideo() const { return SdkIsActive && eng::AdNetwork::HasRewardedVideo(rewardvideoid); }

void TopOnSdk::ShowRewordAd(const std::string& name, AdSessionDelegate handler, std::shared_ptr<void>) {
  // A second request before the first showing ended would take over its
  // handler and leave the first caller waiting forever: drop it instead.
  if (!SdkIsActive || isShowAd || _sessionOpen) return;
  rewardadSessionDelegate = std::move(handler);
  adName = name;
  // isShowAd turns true only when playback starts, so this flag covers the gap between the
  // accepted request and that notification.
  _sessionOpen = true;
  eng::AdNetwork::ShowRewardedVideo(rewardvideoid);
  ADEvent("ClickAdBtn", adName);
}

bool TopOnSdk::HaveInterstitialAd() const {
  return SdkIsActive && eng::AdNetwork::HasInterstitial(interstitalid);
}

void TopOnSdk::ShowInterstitialAd() {
  if (!SdkIsActive) return;
  eng::Log::Info("Developer show InterstitialAd....");
  eng::AdNetwork::ShowInterstitial(interstitalid);
}

void TopOnSdk::OnVideoStart() {
  // Clears the reward of the previous showing; otherwise closing this video early would still pay
  // out.
  isReward = false;
  isShowAd = true;
  eng::Log::Info("Developer onRewardedVideoAdPlayStart------");
  Mute(true);
  ADEvent("ShowAdWnd", adName);
}

// The end of playback does not end the session: the caller is answered on close, once a reward
// notification has had its chance to arrive.
void TopOnSdk::OnVideoEnd() { eng::Log::Info("Developer onRewardedVideoAdPlayEnd------"); }

void TopOnSdk::OnVideoClick() {
  ADEvent("ClickAdContent", adName);
  eng::Log::Info("Developer onRewardVideoAdPlayClicked------");
}

void TopOnSdk::OnReward() {
  // Only noted here; OnClose reads it, so the reward has to be queued ahead of the close.
  isReward = true;
  eng::Log::Info("Developer onRewarded------奖励回调");
}

void TopOnSdk::OnPlayFail(const std::string& error) {
  if (!_sessionOpen) {
    eng::Log::Info("TopOnSdk: play failure after the showing ended: " + error);
    return;
  }
  ADEvent("NotCompleteAd", adName);
  AdSessionResult r;
  r.AdType = AdType::RewardVideo;
  r.IsError = true;
  EndSession(r);
}

void TopOnSdk::OnClose() {
  if (!_sessionOpen) {
    // A close after a play failure belongs to a showing that has already
    // answered its caller.
    eng::Log::Info("TopOnSdk: close after the showing ended");
    return;
  }
  // Sent before EndSession, because the handler called there may start another showing and replace
  // adName.
  ADEvent(isReward ? "CompleteAd" : "NotCompleteAd", adName);
  AdSessionResult r;
  r.AdType = AdType::RewardVideo;
  r.IsRewardEfftive = isReward;
  EndSession(r);
  eng::Log::Info(std::string("Developer onRewardedVideoAdPlayClosed------isReward:") + (isReward ? "True" : "False"));
}

void TopOnSdk::EndSession(const AdSessionResult& result) {
  _sessionOpen = false;
  // All state is cleared before the handler runs, so the handler may call ShowRewordAd at once and
  // pass its guard. Moving the handler to a local keeps it alive while such a call stores a new
  // one; the member is set to null because a moved-from std::function has no specified content.
  AdSessionDelegate handler = std::move(rewardadSessionDelegate);
  rewardadSessionDelegate = nullptr;
  Mute(false);
  isShowAd = false;
  if (handler) handler(result);
}

void TopOnSdk::ADEvent(const std::string& state, const std::string& type) {
  // A showing requested with an empty name therefore sends no ad events and does not raise the
  // count of completed ads.
  if (state.empty() || type.empty()) return;
  GAAttrs attrs{{"state", state}, {"type", type}};
  SdkMgr::Instance()->GAEvent("ADEvent", attrs);
  if (state != "CompleteAd") return;
  int times = eng::Prefs::GetInt(C_CompleteAdTimesKey, 0);
  static const char* kNth[] = {"ADEventFirst", "ADEventSecond", "ADEventThird"};
  // The stored count picks the extra event: at 0 it sends ADEventFirst and stores 1, at 2 it sends
  // ADEventThird and stores 3. From 3 on only the count goes up.
  if (times >= 0 && times < 3) {
    GAAttrs nth{{"type", type}};
    SdkMgr::Instance()->GAEvent(kNth[times], nth);
  }
  eng::Prefs::SetInt(C_CompleteAdTimesKey, times + 1);
}

}  // namespace game
