/*
 * Watches the network time heartbeat and the device clock, and drives two pop-ups and a frame
 * counter. A heartbeat result just updates the failure count and raises a flag; Update runs the
 * checks later, at its own interval. Decide and HideOutsideQuietPlace share the shown and
 * dismissed flags and must keep them in step with the objects, because a pop-up marked shown but
 * found inactive counts as closed by the player.
 */
#include "game/nettime/KorinMonitor.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "game/foundation/BuildConfig.h"
#include "game/nettime/DateTime.h"
#include "game/nettime/NTPMgr.h"
#include "game/nettime/NTPUtil.h"

namespace game {
namespace {
// The monitor on its template copy; absent once that copy is destroyed.
eng::Ref<KorinMonitor> g_instance;

// to_chars writes no terminating zero, so the returned end pointer bounds the string. It gives the
// shortest text that reads back as the same float: 59.5 becomes "59.5".
std::string NumberText(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
}  // namespace

DB_REGISTER_COMPONENT(KorinMonitor);

void KorinMonitor::Reflect(eng::TypeInfo& t) {
  t.Field("IsShowFPS", &KorinMonitor::IsShowFPS)
      .Field("NetErrorPopUp", &KorinMonitor::NetErrorPopUp)
      .Field("LocalTimeErrorPopUp", &KorinMonitor::LocalTimeErrorPopUp)
      .Field("FpsLabel", &KorinMonitor::FpsLabel);
}

KorinMonitor* KorinMonitor::Instance() {
  if (KorinMonitor* m = g_instance.Get(); m && !m->IsPendingDestroy()) return m;
  eng::GameObject* go = eng::Resources::Instantiate(C_TemplatePath);
  KorinMonitor* m = go ? go->GetComponent<KorinMonitor>() : nullptr;
  if (!m) {
    eng::Log::Error(std::string("monitor template '") + C_TemplatePath + "' is missing or has no KorinMonitor");
    // A copy without the component is removed again, so a failed call leaves no stray object
    // behind, and the next call tries afresh.
    if (go) eng::World::Destroy(go);
    return nullptr;
  }
  eng::World::DontDestroyOnLoad(go);
  g_instance = m;
  return m;
}

bool KorinMonitor::HasInstance() {
  KorinMonitor* m = g_instance.Get();
  return m && !m->IsPendingDestroy();
}

void KorinMonitor::Start() {
  _checkWaited = 0;
  auto cfg = LoadBuildConfig();
  _popUpsOn = cfg && cfg->ShowHealthPopUps;
  // Both pop-ups start hidden whatever the template holds, to match the shown flags, which start
  // false.
  if (auto* p = NetErrorPopUp.Get()) p->SetActive(false);
  if (auto* p = LocalTimeErrorPopUp.Get()) p->SetActive(false);
  if (auto* l = FpsLabel.Get()) l->GetGameObject()->SetActive(IsShowFPS);
  _lastInterval = static_cast<float>(eng::Time::RealtimeSinceStartup());
  if (NTPMgr* ntp = NTPMgr::Instance()) {
    // Subscribed before the heartbeat is started, so its first result is heard too.
    _heartbeat = ntp->AddHearbeatCallBack(this, [this](int64_t s) { OnHeartbeat(s); });
    ntp->StartHearbeat();
  }
}

void KorinMonitor::OnDestroy() {
  _heartbeat.Reset();
  // Another copy being destroyed must not clear the handle of the registered monitor.
  if (g_instance.Raw() == this) g_instance.Reset();
}

bool KorinMonitor::CheckLocalTimeIsOk() const {
  // HasInstance is asked first because Instance() would create a manager. With none there is
  // nothing to compare, and the clock counts as right.
  const NTPMgr* ntp = NTPMgr::HasInstance() ? NTPMgr::Instance() : nullptr;
  if (!ntp) return true;
  int64_t device = NTPUtil::CaculateTimeStampSec(DateTime::UtcNow());
  int64_t diff = device - ntp->GetCurNTPTimeStampSec();
  // Both limits are inclusive: 1800 seconds ahead or behind passes, 1801 does not.
  return diff <= C_MaxClockSkewSec && diff >= -C_MaxClockSkewSec;
}

void KorinMonitor::OnHeartbeat(int64_t serverSeconds) {
  // 0 is the manager's sign for a failed sync. One success ends the streak.
  if (serverSeconds == 0) {
    ++_netFailures;
  } else {
    _netFailures = 0;
  }
  _isNeedCheck = true;
}

void KorinMonitor::Decide(eng::GameObject* popUp, bool fault, bool allowed, bool& shown, bool& dismissed,
                          const char* shownLog) {
  if (!popUp) return;
  // Has to run before shown is rewritten. Say the player closes a pop-up: the next check finds it
  // shown but inactive and marks it dismissed, so it stays hidden while the fault lasts. The first
  // check without the fault clears the mark, and a new fault can show it again.
  if (shown && !popUp->ActiveSelf()) dismissed = true;  // the player closed it
  if (!fault) dismissed = false;
  const bool was = shown;
  shown = fault && allowed && !dismissed;
  popUp->SetActive(shown);
  if (shown && !was) eng::Log::Info(shownLog);
}

// With no handler set, no pop-up may show.
bool KorinMonitor::MayShowPopUps() const { return _popUpsOn && S_QuietPlaceHandler && S_QuietPlaceHandler(); }

void KorinMonitor::HideOutsideQuietPlace() {
  if ((!_netShown && !_clockShown) || MayShowPopUps()) return;
  // Hidden by us, not closed by the player: a later quiet check may show it.
  auto hide = [](eng::GameObject* popUp, bool& shown, bool& dismissed) {
    if (!shown) return;
    if (popUp && popUp->ActiveSelf()) popUp->SetActive(false);
    else dismissed = true;  // the player had closed it already
    // Cleared so that Decide does not take the object hidden here for one the player closed.
    shown = false;
  };
  hide(NetErrorPopUp.Get(), _netShown, _netDismissed);
  hide(LocalTimeErrorPopUp.Get(), _clockShown, _clockDismissed);
}

void KorinMonitor::RunChecks() {
  const NTPMgr* ntp = NTPMgr::HasInstance() ? NTPMgr::Instance() : nullptr;
  const bool allowed = MayShowPopUps();
  const bool netLost = _netFailures >= C_NetFailuresBeforePopUp;
  // With the device as source, the clock would be compared with itself.
  const bool haveNetTime = ntp && ntp->TimeSource() != NTPSyncSource::Device;
  Decide(NetErrorPopUp.Get(), netLost, allowed, _netShown, _netDismissed, C_NetPopUpLog);
  Decide(LocalTimeErrorPopUp.Get(), haveNetTime && !CheckLocalTimeIsOk(), allowed, _clockShown, _clockDismissed,
         C_ClockPopUpLog);
}

void KorinMonitor::Update() {
  // Runs every frame and ahead of the interval, so a pop-up does not linger until the next check.
  HideOutsideQuietPlace();
  _checkWaited += eng::Time::UnscaledDeltaTime();
  if (_checkWaited >= C_CheckInterval) {
    // The wait restarts even when no result has come, so a result arriving just afterwards waits
    // almost the full 10 seconds.
    _checkWaited = 0;
    if (_isNeedCheck) {
      _isNeedCheck = false;
      RunChecks();
    }
  }
  const float now = static_cast<float>(eng::Time::RealtimeSinceStartup());
  if (!IsShowFPS) {
    // Switched on later, the counter measures from then.
    _frames = 0;
    _lastInterval = now;
    return;
  }
  ++_frames;
  // Averages over slightly more than half a second: 30 frames in 0.6 seconds give 50.
  if (_lastInterval + 0.5f < now) {
    _fps = static_cast<float>(_frames) / (now - _lastInterval);
    _frames = 0;
    _lastInterval = now;
  }
}

void KorinMonitor::OnGUI() {
  eng::Text* label = FpsLabel.Get();
  if (!label) return;
  // Follows IsShowFPS when it changes at run time, and calls SetActive just on a change.
  if (label->GetGameObject()->ActiveSelf() != IsShowFPS) label->GetGameObject()->SetActive(IsShowFPS);
  if (IsShowFPS) label->SetText("FPS:" + NumberText(_fps));
}

}  // namespace game
