/*
 * Creates the ad manager on demand, sets up its rewarded-video and interstitial bridges, and
 * routes a show request to one of them by ad type. Once Start has run, a routine keeps giving the
 * rewarded-video bridge work sessions. The finished-video counters are read from Prefs at creation
 * and written back at each increment, so they carry over between runs.
 */
#include "game/platform/AdMgr.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Prefs.h"
#include "game/platform/INAdBridge.h"
#include "game/platform/NetworkNow.h"
#include "game/platform/RVAdBridge.h"
#include "game/platform/TopOnSdk.h"

namespace game {
AdMgr* AdMgr::Instance() {
  if (AdMgr* m = Current()) return m;
  eng::GameObject* go = eng::GameObject::Create("AdMgr");
  eng::World::DontDestroyOnLoad(go);
  return go->AddComponent<AdMgr>();
}

void AdMgr::OnCreate() {
  _rvBridge = eng::Ref<RVAdBridge>(RVAdBridge::CreateBridge());
  _inBridge = eng::Ref<INAdBridge>(INAdBridge::CreateBridge());
  TopOnSdk::Instance()->Init(nullptr);
  TodayRVFinishedCnt = eng::Prefs::GetInt(C_TodayKey, 0);
  AllRVFinishedCnt = eng::Prefs::GetInt(C_AllKey, 0);
}

void AdMgr::Start() { StartRoutine(BackgroundLoading()); }

eng::Routine AdMgr::BackgroundLoading() {
  for (;;) {
    co_await eng::WaitRealSeconds(C_PollSeconds);
    // Awaiting the session keeps sessions from overlapping: the next one-second wait starts only
    // when this one has ended.
    if (RVAdBridge* rv = _rvBridge.Get()) co_await rv->DoWorkSession();
    else co_await eng::NextFrame();
  }
}

bool AdMgr::ShowAd(AdType adType, const std::string& adPId, AdSessionDelegate handler, const std::string& name,
                   std::shared_ptr<void> tag) {
  eng::Log::Info("------------------------------AD ShowAd 1-------------------------------");
  // None and Banner match neither branch: nothing is shown, the handler is dropped uncalled, and
  // the result is still true.
  if (adType == AdType::Interstitial) {
    if (INAdBridge* in = _inBridge.Get()) in->ShowAd(adPId, std::move(handler), std::move(tag));
  } else if (adType == AdType::RewardVideo) {
    if (RVAdBridge* rv = _rvBridge.Get()) rv->ShowAd(adPId, std::move(handler), std::move(tag), name);
  }
  return true;
}

void AdMgr::AddUpTodayRVFinishedCnt() {
  ++TodayRVFinishedCnt;
  eng::Prefs::SetInt(C_TodayKey, TodayRVFinishedCnt);
  ++AllRVFinishedCnt;
  eng::Prefs::SetInt(C_AllKey, AllRVFinishedCnt);
  // The store slot is 32 bits wide; seconds since 1970 fit until 2038.
  eng::Prefs::SetInt(C_LastTimeKey, static_cast<int32_t>(NetworkNowSec()));
}

}  // namespace game
