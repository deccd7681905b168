#pragma once
// Network time: "now" for timed rewards, ad pacing and the play-time clock.
// One synchronisation at boot (NTP, then the HTTP time endpoint), then a
// heartbeat NTP query every 20 s on a worker thread once switched on. The
// current time is the last answer plus the real time since it was taken; the
// device's UTC clock stands in until an answer was ever taken. A service on
// the scene object "NTPMgr", kept across scene loads.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/nettime/NTPSyncResult.h"
#include "game/nettime/NTPSynchronizer.h"
#include "game/nettime/NTPTimeInfo.h"

namespace game {

using NTPHeartbeatCallBack = std::function<void(int64_t serverSeconds)>;  // 0 after a failure

class NTPMgr : public eng::Component {
 public:
  static constexpr const char* C_ObjectName = "NTPMgr";
  static constexpr float C_NTPSyncInterval = 20;
  static constexpr int C_HttpTimeoutSec = 10;
  static constexpr const char* C_TimePath = "/v1/now";
  // The time endpoint's base URL and the user agent of every request; from
  // the build settings TimeBaseUrl and HttpUserAgent when still empty as the
  // manager is created (the NTP server likewise, NtpServer).
  static inline std::string S_TimeBaseUrl;
  static inline std::string DefaultUserAgent;

  static NTPMgr* Instance();
  static bool HasInstance();

  // Synchronises now on the calling (main) thread; cb gets true when network
  // time was obtained. A failure keeps the earlier time.
  void DoSyncSessionDirect(const std::function<void(bool)>& cb);
  // The same in two halves, for callers that must not block: the query runs
  // on any thread, its result is taken on the main thread.
  static NTPSyncSettings CurrentSettings();
  static NTPSyncResult QueryNetworkTime(const NTPSyncSettings& settings);
  bool ApplySyncResult(const NTPSyncResult& result, const std::function<void(bool)>& cb);
  // DoSyncSessionDirect with its network part on a worker: the routine yields
  // a frame at a time until the worker has answered, then takes the result.
  eng::Routine DoSyncSessionFrameByFrame(std::function<void(bool)> cb);

  void StartHearbeat() { _isWork = true; }
  void StopHearbeat() { _isWork = false; }
  bool IsHeartbeatOn() const { return _isWork; }
  // The callback runs while the subscription lives (and its owner, if any).
  eng::Subscription AddHearbeatCallBack(const eng::Object* owner, NTPHeartbeatCallBack cb);
  void RemoveHearbeatCallBack(eng::Subscription& subscription) { subscription.Reset(); }

  int64_t GetCurNTPTimeStampSec() const;
  DateTime GetNTPDateTimeLocalZone() const;
  const NTPTimeInfo& CurTimeInfo() const { return _curTimeInfo; }
  // Where the time in use came from (Device until a synchronisation succeeded).
  NTPSyncSource TimeSource() const { return _source; }

  // Blocking GET: the trimmed body, or empty on any failure.
  static std::string SyncGetHttpResponse(const std::string& url, int timeoutSec, const std::string& userAgent = "",
                                         const std::string& cookies = "");

  // Fills the empty settings from the build settings resource.
  static void ApplyBuildSettings();

  void Awake() override;
  void Update() override;

 private:
  float CurrentInterval() const;

  std::unique_ptr<NTPSynchronizer> _synchronizer;
  NTPTimeInfo _curTimeInfo;
  NTPSyncSource _source = NTPSyncSource::Device;
  float _syncWaitedTime = 0;
  bool _isWork = false;
  int _kissOfDeathStreak = 0;
  eng::Event<int64_t> _heartbeatEvent;
};

}  // namespace game
