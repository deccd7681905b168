/*
 * Simulates an ad network as a state machine in one shared NetState, which Tick moves on once per
 * frame. Init and LoadRewardedVideo only set deadlines, and Tick later compares them with its
 * clock and reports the outcome. ShowRewardedVideo uses up a ready placement and opens a showing,
 * which Tick drives until EndShowing closes it. Nothing advances before the first Init, because
 * that call hooks Tick to the frame, and loads are ignored until the init has succeeded.
 */
#include "engine/ads/AdNetwork.h"

#include <random>

#include "engine/ads/AdNotifier.h"
#include "engine/ads/AdOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace eng {
namespace {

// Loading and Ready are never both true: a load starts only when both are false, and Tick clears
// Loading before it sets Ready.
struct Placement {
  bool Loading = false;
  bool Ready = false;
  double LoadDoneAt = 0;
};

enum class InitPhase { None, Pending, Succeeded, Failed };

// The network's state. It lives on the main thread; only the listeners'
// calls run on the notifier thread.
struct NetState {
  // Configure writes here; Init copies it to Cur, so a running session keeps the settings it
  // started with.
  AdNetworkSettings Next;
  AdNetworkSettings Cur;
  bool DebugLog = false;
  double Now = 0;  // the network's clock: unscaled seconds, advanced per frame
  bool Hooked = false;
  Subscription FrameHook;
  Subscription StopHook;

  InitPhase Init = InitPhase::None;
  double InitAt = 0;
  // Chosen by Init and read by Tick at the deadline; empty means the init will succeed.
  std::string InitFailMessage;
  std::shared_ptr<AdInitListener> InitListener;
  std::shared_ptr<RewardedVideoListener> Rv;
  std::map<std::string, Placement> Placements;
  std::mt19937_64 Rng{0};
  int Loads = 0;

  bool Showing = false;
  // A showing without an overlay that waits for FailAt to report its failure.
  bool Failing = false;
  // Set once the video reached its end, so the reward goes out once per showing.
  bool Finished = false;
  double FailAt = 0;
  float Played = 0;
  float EndCardLeft = 0;
  std::string ShowPid;
  Ref<AdOverlay> Overlay;
};

NetState& N() {
  static NetState n;
  return n;
}

// The thread starts with the first notification that has a listener, as the static is built on
// first use.
AdNotifier& Notifier() {
  static AdNotifier notifier;
  return notifier;
}

void Debug(const std::string& text) {
  if (N().DebugLog) Log::Info("adnet: " + text);
}

// Runs fn(listener) on the notifier thread, if a video listener is set.
template <class Fn>
void ToVideoListener(Fn fn) {
  // The copied pointer keeps the listener alive through the call, even if another one is set
  // meanwhile.
  std::shared_ptr<RewardedVideoListener> l = N().Rv;
  if (!l) return;
  Notifier().Send([l, fn] { fn(*l); });
}

// The state is closed before the listener hears of it, and the placement id is copied because the
// work needs its own string.
void EndShowing() {
  auto& n = N();
  if (AdOverlay* o = n.Overlay.Get()) World::Destroy(o->GetGameObject());
  n.Overlay.Reset();
  n.Showing = false;
  n.Failing = false;
  std::string pid = n.ShowPid;
  Debug("closed " + pid);
  ToVideoListener([pid](RewardedVideoListener& l) { l.OnRewardedVideoAdPlayClosed(pid); });
}

void Tick() {
  auto& n = N();
  float dt = Time::UnscaledDeltaTime();
  n.Now += dt;

  if (n.Init == InitPhase::Pending && n.Now >= n.InitAt) {
    bool ok = n.InitFailMessage.empty();
    n.Init = ok ? InitPhase::Succeeded : InitPhase::Failed;
    // Moving the listener out leaves the field empty, so the init is answered once.
    std::shared_ptr<AdInitListener> l = std::move(n.InitListener);
    std::string msg = n.InitFailMessage;
    Debug(ok ? "init succeeded" : "init failed: " + msg);
    if (l) Notifier().Send([l, ok, msg] { ok ? l->OnSdkInitSuccess() : l->OnSdkInitFail(msg); });
  }

  for (auto& [pid, p] : n.Placements) {
    if (!p.Loading || n.Now < p.LoadDoneAt) continue;
    p.Loading = false;
    // The draw lies in [0, 1), so a rate of 0 never fills and a rate of 0.3 fills about three
    // loads in ten. NoFill short-circuits before the draw and uses no random number.
    bool fill = n.Cur.Mode != AdNetworkMode::NoFill &&
                std::uniform_real_distribution<float>(0.f, 1.f)(n.Rng) < n.Cur.FillRate;
    p.Ready = fill;
    std::string id = pid;
    Debug(fill ? "filled " + id : "no fill for " + id);
    if (fill) ToVideoListener([id](RewardedVideoListener& l) { l.OnRewardedVideoAdLoaded(id); });
    else ToVideoListener([id](RewardedVideoListener& l) { l.OnRewardedVideoAdLoadFail(id, "no fill"); });
  }

  if (!n.Showing) return;
  if (n.Failing) {
    if (n.Now < n.FailAt) return;
    // A failed play sends two notifications, the failure and then the close from EndShowing.
    std::string pid = n.ShowPid;
    ToVideoListener([pid](RewardedVideoListener& l) { l.OnRewardedVideoAdPlayFail(pid, "the video could not be played"); });
    EndShowing();
    return;
  }
  AdOverlay* o = n.Overlay.Get();
  if (!o) {  // the overlay went with a world reset: the showing is over
    EndShowing();
    return;
  }
  const float length = n.Cur.VideoSeconds;
  n.Played += dt;
  if (!n.Finished && n.Played >= length) {
    n.Finished = true;
    n.EndCardLeft = n.Cur.EndCardSeconds;
    std::string pid = n.ShowPid;
    // Both calls travel in one piece of work, so the reward reaches the listener before the play
    // end.
    ToVideoListener([pid](RewardedVideoListener& l) {
      l.OnReward(pid);
      l.OnRewardedVideoAdPlayEnd(pid);
    });
  }
  o->Present(std::min(n.Played, length), length, n.Finished);
  // With a 15 s video this closes on the first frame at or past 7.5 s. A single long frame that
  // jumps to the end counts as finished instead.
  if (!n.Finished && n.Cur.Mode == AdNetworkMode::CloseEarly && n.Played >= length * 0.5f) {
    Debug("the viewer closes early");
    EndShowing();
  } else if (n.Finished && (n.EndCardLeft -= dt) <= 0) {
    // The countdown includes the finishing frame: a 2 s card at 0.5 s per frame closes on the
    // third frame after it.
    EndShowing();
  }
}

void Hook() {
  auto& n = N();
  // A second subscription would run Tick twice per frame and double the clock's speed.
  if (n.Hooked) return;
  n.Hooked = true;
  n.FrameHook = Engine::BeginFrameHook().Subscribe([] { Tick(); });
  n.StopHook = Engine::ShutdownHook().Subscribe([] { AdNetwork::Reset(); });
}

}  // namespace

void AdNetwork::Configure(const AdNetworkSettings& settings) { N().Next = settings; }
const AdNetworkSettings& AdNetwork::Settings() { return N().Cur; }
void AdNetwork::SetDebugLog(bool on) { N().DebugLog = on; }

void AdNetwork::Init(const std::string& appId, const std::string& appKey, std::shared_ptr<AdInitListener> listener) {
  auto& n = N();
  Hook();
  // Only a failed init may be tried again. The listener of an ignored call is dropped without an
  // answer.
  if (n.Init == InitPhase::Pending || n.Init == InitPhase::Succeeded) {
    Debug("init asked again: ignored");
    return;
  }
  n.Cur = n.Next;
  // A configured seed makes the fill draws repeatable from run to run.
  n.Rng.seed(Engine::Options().HasSeed ? Engine::Options().Seed : std::random_device{}());
  n.Init = InitPhase::Pending;
  n.InitAt = n.Now + n.Cur.InitDelay;
  n.InitListener = std::move(listener);
  n.InitFailMessage.clear();
  // The outcome is settled here but reported by Tick after InitDelay, so a bad id fails no sooner
  // than a good one succeeds.
  if (appId.empty() || appKey.empty()) n.InitFailMessage = "missing app id or app key";
  else if (n.Cur.Mode == AdNetworkMode::NoInit) n.InitFailMessage = "the ad network is switched off";
  Debug("init " + appId + " (" + AdNetworkModeText(n.Cur.Mode) + ")");
}

bool AdNetwork::IsInitialised() { return N().Init == InitPhase::Succeeded; }

void AdNetwork::SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) {
  N().Rv = std::move(listener);
}

std::string AdNetwork::CheckRewardedVideoStatus(const std::string& placementId) {
  if (!IsInitialised()) return "";
  // Uses find rather than [], so asking about an unknown placement reports false twice without
  // creating it.
  auto it = N().Placements.find(placementId);
  Json j = {{"isLoading", it != N().Placements.end() && it->second.Loading},
            {"isReady", it != N().Placements.end() && it->second.Ready}};
  return j.dump();
}

void AdNetwork::LoadRewardedVideo(const std::string& placementId, const std::map<std::string, std::string>& extra) {
  auto& n = N();
  if (!IsInitialised()) {
    Debug("load before init: ignored");
    return;
  }
  Placement& p = n.Placements[placementId];
  // A ready video must be shown before its placement loads again; after a load without fill a new
  // one may start at once.
  if (p.Loading || p.Ready) return;
  p.Loading = true;
  p.LoadDoneAt = n.Now + n.Cur.LoadDelay;
  ++n.Loads;
  Debug("loading " + placementId + " for " + (extra.count("UserId") ? extra.at("UserId") : std::string("?")));
}

bool AdNetwork::HasRewardedVideo(const std::string& placementId) {
  if (!IsInitialised()) return false;
  auto it = N().Placements.find(placementId);
  return it != N().Placements.end() && it->second.Ready;
}

void AdNetwork::ShowRewardedVideo(const std::string& placementId) {
  auto& n = N();
  if (n.Showing) {
    Debug("show while showing: ignored");
    return;
  }
  // Also covers a show before the init. No showing was opened, so no close notification follows
  // this failure.
  if (!HasRewardedVideo(placementId)) {
    ToVideoListener([placementId](RewardedVideoListener& l) {
      l.OnRewardedVideoAdPlayFail(placementId, "no video ready");
    });
    return;
  }
  // The video is used up here, even if the play then fails.
  n.Placements[placementId].Ready = false;
  n.Showing = true;
  n.Finished = false;
  n.Played = 0;
  n.ShowPid = placementId;
  if (n.Cur.Mode == AdNetworkMode::Fail) {
    n.Failing = true;
    n.FailAt = n.Now + 0.3;
    return;
  }
  GameObject* go = Resources::Instantiate(n.Cur.CreativePath);
  AdOverlay* o = go ? go->GetComponent<AdOverlay>() : nullptr;
  if (!o) {
    Log::Error("adnet: the creative \"" + n.Cur.CreativePath + "\" is missing or has no AdOverlay");
    if (go) World::Destroy(go);
    n.Failing = true;
    // Due at once, yet the failure is still reported by the next Tick and not inside this call.
    n.FailAt = n.Now;
    return;
  }
  World::DontDestroyOnLoad(go);
  n.Overlay = Ref<AdOverlay>(o);
  // Sets the overlay to its starting look before the first Tick reaches it.
  o->Present(0, n.Cur.VideoSeconds, false);
  Debug("showing " + placementId);
  ToVideoListener([placementId](RewardedVideoListener& l) { l.OnRewardedVideoAdPlayStart(placementId); });
}

bool AdNetwork::HasInterstitial(const std::string&) { return false; }

void AdNetwork::ShowInterstitial(const std::string& placementId) { Debug("no interstitial loaded for " + placementId); }

AdOverlay* AdNetwork::ShowingOverlay() { return N().Overlay.Get(); }
int AdNetwork::LoadRequestCount() { return N().Loads; }

void AdNetwork::OverlayClicked() {
  if (!N().Showing) return;
  std::string pid = N().ShowPid;
  ToVideoListener([pid](RewardedVideoListener& l) { l.OnRewardedVideoAdPlayClicked(pid); });
}

void AdNetwork::OverlayCloseRequested() {
  // While a failure is pending Tick sends the close itself. Closing before the end pays nothing,
  // as OnReward is sent only when the video finishes.
  if (N().Showing && !N().Failing) EndShowing();
}

// A showing is dropped without a close notification. Next and DebugLog survive, while Cur falls
// back to the defaults until the next Init.
void AdNetwork::Reset() {
  auto& n = N();
  if (AdOverlay* o = n.Overlay.Get()) World::Destroy(o->GetGameObject());
  // The frame hooks stay: they belong to the process, not to a session.
  Subscription frame = std::move(n.FrameHook), stop = std::move(n.StopHook);
  bool hooked = n.Hooked;
  AdNetworkSettings next = n.Next;
  bool debug = n.DebugLog;
  // Assigning a fresh state would end the subscriptions held in it, hence the moves around this
  // line.
  n = NetState{};
  n.FrameHook = std::move(frame);
  n.StopHook = std::move(stop);
  n.Hooked = hooked;
  n.Next = next;
  n.DebugLog = debug;
}

}  // namespace eng
