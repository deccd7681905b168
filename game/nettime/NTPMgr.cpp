/*
 * Keeps the last network time with the engine's running time at that moment, and derives the
 * present time from the pair. A sync session asks NTP first and the HTTP endpoint if that fails.
 * The heartbeat instead has Update poll a synchronizer that works on a thread of its own, and
 * tells the subscribers how each attempt ended. Both ways store into _curTimeInfo and _source, and
 * a failure leaves the stored time as it was.
 */
#include "game/nettime/NTPMgr.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/net/HttpClient.h"
#include "game/foundation/BuildConfig.h"
#include "game/nettime/AmazonTimeSycRsp.h"
#include "game/nettime/NTPSyncJob.h"
#include "game/nettime/NTPUtil.h"

namespace game {
namespace {
// The manager on its scene object; absent once that object is destroyed.
eng::Ref<NTPMgr> g_ntpMgr;

// The time reply is a few bytes; anything much larger is not it.
constexpr size_t C_MaxTimeReplyBytes = 64 * 1024;
// After a kiss-o'-death each next wait doubles, up to 2^7 intervals.
constexpr int C_MaxBackoffDoublings = 7;

std::string Trim(const std::string& s) {
  // Takes an unsigned char because std::isspace is undefined for negative values, which bytes
  // above 127 can be as plain char.
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  auto b = std::find_if_not(s.begin(), s.end(), isSpace);
  auto e = std::find_if_not(s.rbegin(), s.rend(), isSpace).base();
  // For blank text b is the end and e the beginning, so the test fails and an empty string comes
  // back.
  return b < e ? std::string(b, e) : std::string();
}

// A server's reply as one short log line: control characters could forge
// lines of their own, and a long body says nothing more.
std::string LogText(const std::string& reply) {
  constexpr size_t C_MaxLogBytes = 256;
  std::string out = reply.substr(0, C_MaxLogBytes);
  // Steps back while the first byte left out is a continuation byte. With a three-byte character
  // at 254 to 256, the cut moves from 256 to 254 and drops the whole character.
  while (out.size() < reply.size() && !out.empty() && (static_cast<unsigned char>(reply[out.size()]) & 0xC0) == 0x80)
    out.pop_back();  // do not cut a UTF-8 character
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  // Control characters were replaced one for one, so a shorter size still means the reply was cut.
  return out.size() < reply.size() ? out + "..." : out;
}

std::string TimeUrl(std::string base) {
  // An empty base stays empty, which SyncGetHttpResponse answers without sending a request.
  if (base.empty()) return {};
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + NTPMgr::C_TimePath;
}
}  // namespace

const char* NTPSyncSourceName(NTPSyncSource s) {
  switch (s) {
    case NTPSyncSource::Ntp: return "ntp";
    case NTPSyncSource::Http: return "http";
    default: return "device";
  }
}

NTPMgr* NTPMgr::Instance() {
  if (NTPMgr* m = g_ntpMgr.Get(); m && !m->IsPendingDestroy()) return m;
  // Done before the component is added, so the settings are filled in by the time Awake creates
  // the synchronizer.
  ApplyBuildSettings();
  eng::GameObject* go = eng::GameObject::Create(C_ObjectName);
  NTPMgr* m = go->AddComponent<NTPMgr>();
  eng::World::DontDestroyOnLoad(go);
  g_ntpMgr = m;
  return m;
}

bool NTPMgr::HasInstance() {
  NTPMgr* m = g_ntpMgr.Get();
  return m && !m->IsPendingDestroy();
}

void NTPMgr::ApplyBuildSettings() {
  // Fills just the empty settings, so values set earlier by code win. With all three set, the
  // build config is not loaded.
  if (!NTPSynchronizer::S_TimeServerUrl.empty() && !S_TimeBaseUrl.empty() && !DefaultUserAgent.empty()) return;
  auto cfg = LoadBuildConfig();
  if (!cfg) return;
  if (NTPSynchronizer::S_TimeServerUrl.empty()) NTPSynchronizer::S_TimeServerUrl = cfg->NtpServer;
  if (S_TimeBaseUrl.empty()) S_TimeBaseUrl = cfg->TimeBaseUrl;
  if (DefaultUserAgent.empty()) DefaultUserAgent = cfg->HttpUserAgent;
}

void NTPMgr::Awake() {
  _synchronizer = std::make_unique<NTPSynchronizer>();
  _curTimeInfo = {};
  _syncWaitedTime = 0;
  _isWork = false;
}

NTPSyncSettings NTPMgr::CurrentSettings() {
  return {NTPSynchronizer::S_TimeServerUrl, NTPSynchronizer::S_ReceiveTimeoutMs, TimeUrl(S_TimeBaseUrl),
          DefaultUserAgent};
}

// Collects an answer without touching the manager's state; ApplySyncResult stores it. If neither
// source answers, Source keeps its default.
NTPSyncResult NTPMgr::QueryNetworkTime(const NTPSyncSettings& settings) {
  NTPSyncResult result;
#ifdef __EMSCRIPTEN__
  // A page has no UDP: the HTTP time endpoint is the only source there.
#else
  NTPSynchronizer sync;
  sync.Server = settings.NtpServer;
  sync.ReceiveTimeoutMs = settings.ReceiveTimeoutMs;
  bool ntpOk = false;
  // The lambda writes to locals that are read straight afterwards, so this relies on DoWork
  // calling it before returning.
  sync.DoWork([&](bool ok, DateTime answer) {
    ntpOk = ok;
    if (ok) result.Answer = answer;
  });
  if (ntpOk) {
    result.Source = NTPSyncSource::Ntp;
    return result;
  }
  eng::Log::Error("NTP DoFirstSyncSession Error");
#endif
  result.HttpReply = SyncGetHttpResponse(settings.TimeUrl, C_HttpTimeoutSec, settings.UserAgent);
  eng::Log::Info("NTP Second Sync" + LogText(result.HttpReply));
  if (auto seconds = AmazonTimeSycRsp::ParseSeconds(result.HttpReply)) {
    result.Source = NTPSyncSource::Http;
    result.Answer = NTPUtil::TimeStampSecToDateTime(*seconds);
  }
  return result;
}

bool NTPMgr::ApplySyncResult(const NTPSyncResult& result, const std::function<void(bool)>& cb) {
  bool ok = result.Source != NTPSyncSource::Device;
  if (ok) {
    _curTimeInfo.SvrDateTime = result.Answer;
    _curTimeInfo.SvrTimeStamp = NTPUtil::CaculateTimeStampSec(result.Answer);
    _curTimeInfo.StartupOffset = static_cast<float>(eng::Time::RealtimeSinceStartup());
    _source = result.Source;
  }
  // Called after the store, so the callback can already read the new time.
  if (cb) cb(ok);
  return ok;
}

void NTPMgr::DoSyncSessionDirect(const std::function<void(bool)>& cb) {
  // Holds up the caller until the query has finished; DoSyncSessionFrameByFrame waits across
  // frames instead.
  ApplySyncResult(QueryNetworkTime(CurrentSettings()), cb);
}

eng::Routine NTPMgr::DoSyncSessionFrameByFrame(std::function<void(bool)> cb) {
  // The manager may be destroyed while the routine waits. The handle then comes back null, the
  // result is dropped and cb is not called.
  eng::Ref<NTPMgr> self(this);
  NTPSyncJob job(CurrentSettings());
  while (!job.Done()) co_await eng::NextFrame();
  if (NTPMgr* m = self.Get()) m->ApplySyncResult(job.Result(), cb);
}

eng::Subscription NTPMgr::AddHearbeatCallBack(const eng::Object* owner, NTPHeartbeatCallBack cb) {
  return _heartbeatEvent.Subscribe(owner, std::move(cb));
}

float NTPMgr::CurrentInterval() const {
  // A streak of 0 waits one interval, 3 waits 8, and 7 or more waits 128. The cap also keeps the
  // shift within an int.
  return C_NTPSyncInterval * static_cast<float>(1 << std::min(_kissOfDeathStreak, C_MaxBackoffDoublings));
}

void NTPMgr::Update() {
  if (!_isWork || !_synchronizer) return;
  // An acquire load, so that what the worker wrote before a release store of the state is visible
  // here.
  switch (_synchronizer->CurState.load(std::memory_order_acquire)) {
    case NTPSynchronizerState::Working: return;
    case NTPSynchronizerState::Succeed: {
      // Copied before the state returns to None, since from then on a new attempt may start and
      // replace it.
      const DateTime answer = _synchronizer->RspUTCDT;
      _curTimeInfo.SvrTimeStamp = NTPUtil::CaculateTimeStampSec(answer);
      _curTimeInfo.SvrDateTime = answer;
      _curTimeInfo.StartupOffset = static_cast<float>(eng::Time::RealtimeSinceStartup());
      _source = NTPSyncSource::Ntp;
      _kissOfDeathStreak = 0;
      _synchronizer->CurState.store(NTPSynchronizerState::None, std::memory_order_release);
      _heartbeatEvent.Invoke(_curTimeInfo.SvrTimeStamp);
      return;
    }
    case NTPSynchronizerState::NetNotReachable:
    case NTPSynchronizerState::Failed:
      eng::Log::Error("=============>同步网络时间Failed<===============");
      // Other failures leave the streak as it is; a successful heartbeat resets it.
      if (_synchronizer->LastWasKissOfDeath()) ++_kissOfDeathStreak;
      _synchronizer->CurState.store(NTPSynchronizerState::None, std::memory_order_release);
      _syncWaitedTime = 0;
      // Subscribers take 0 as a failure, so it must not be sent for a good answer.
      _heartbeatEvent.Invoke(0);
      return;
    default:
      // Counts only while no attempt is running or waiting to be read, so the interval runs
      // between attempts.
      _syncWaitedTime += eng::Time::UnscaledDeltaTime();
      if (_syncWaitedTime > CurrentInterval()) {
        _syncWaitedTime = 0;
        _synchronizer->DoWorkWithThread();
      }
      return;
  }
}

int64_t NTPMgr::GetCurNTPTimeStampSec() const {
  // A zero stamp means no sync has succeeded yet, and the device clock stands in.
  if (_curTimeInfo.SvrTimeStamp == 0) return NTPUtil::CaculateTimeStampSec(DateTime::UtcNow());
  // Measured by the engine's running time, so changing the device clock after a sync does not move
  // the result. A stamp of 1000 taken at 20.0 gives 1013 at 32.6; halves go to the even second, so
  // 2.5 adds 2.
  double elapsed = eng::Time::RealtimeSinceStartup() - static_cast<double>(_curTimeInfo.StartupOffset);
  return _curTimeInfo.SvrTimeStamp + NTPUtil::RoundHalfEven(elapsed);
}

DateTime NTPMgr::GetNTPDateTimeLocalZone() const {
  // The zone offset of this instant, not of 1970: summer time and zones that
  // changed their offset since then read right.
  return NTPUtil::TimeStampSecToDateTime(GetCurNTPTimeStampSec()).ToLocalTime();
}

std::string NTPMgr::SyncGetHttpResponse(const std::string& url, int timeoutSec, const std::string& userAgent,
                                        const std::string& cookies) {
  if (url.empty()) return {};
  eng::HttpRequest req = eng::HttpRequest::Get(url);
  req.UserAgent = userAgent.empty() ? DefaultUserAgent : userAgent;
  // A timeout of zero or less becomes one second.
  req.TimeoutMs = std::max(1, timeoutSec) * 1000;
  req.Cookies = cookies;
  req.MaxBodyBytes = C_MaxTimeReplyBytes;
  // Five letters tell the schemes apart, as plain http has its colon in fifth place; lower-casing
  // lets "HTTPS" match as well.
  std::string scheme = url.substr(0, 5);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  req.Http10 = scheme == "https";
  eng::HttpResponse r = eng::HttpClient::Send(req);
  // A failed request gives an empty string, which ParseSeconds reads as no time.
  if (!r.Ok()) return {};
  return Trim(r.Body);
}

}  // namespace game
