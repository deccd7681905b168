/*
 * Chooses how a request for a rewarded video is answered. ShowAd either calls the handler itself
 * before returning, or wraps it and passes it to TopOnSdk, which calls it later from the main
 * thread when the showing ends. Its false return means that no video was ready and the handler has
 * already been given an unrewarded result.
 */
#include "game/platform/RVAdBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/foundation/BuildSwitches.h"
#include "game/platform/AdMgr.h"
#include "game/platform/TopOnSdk.h"

namespace game {
namespace {

// An object already marked for destruction is passed over, because a component added to it would
// go with it.
eng::GameObject* Holder(const char* name) {
  if (eng::GameObject* go = eng::World::Find(name); go && !go->IsPendingDestroy()) return go;
  eng::GameObject* go = eng::GameObject::Create(name);
  eng::World::DontDestroyOnLoad(go);
  return go;
}

AdSessionResult NotRewarded() {
  AdSessionResult r;
  r.AdType = AdType::RewardVideo;
  return r;
}

}  // namespace

RVAdBridge* RVAdBridge::CreateBridge() { return Holder(C_HolderName)->AddComponent<RVAdBridge>(); }

bool RVAdBridge::ShowAd(const std::string&, AdSessionDelegate handler, std::shared_ptr<void> tag,
                        const std::string& name) {
  eng::Log::Info("------------------------------AD ShowAd 2-------------------------------");
  if (BuildSwitches::IsDyRecordScreenVersion()) {
    if (handler) {
      AdSessionResult r = NotRewarded();
      r.IsRewardEfftive = true;
      handler(r);
    }
    return true;
  }
  eng::Log::Info("------------------------------AD ShowAd 3-------------------------------");
  TopOnSdk* sdk = TopOnSdk::Instance();
  if (!sdk->HaveVideo()) {
    if (handler) handler(NotRewarded());
    return false;
  }
  // The caller's handler runs first, so a count it reads does not include this showing yet. A
  // failed or unrewarded result is counted too.
  AdSessionDelegate counted = [handler = std::move(handler)](const AdSessionResult& r) {
    if (handler) handler(r);
    if (AdMgr* m = AdMgr::Current()) m->AddUpTodayRVFinishedCnt();
  };
  sdk->ShowRewordAd(name, std::move(counted), std::move(tag));
  return true;
}

bool RVAdBridge::CheckAdIsOk() const { return TopOnSdk::Instance()->HaveVideo(); }

eng::Routine RVAdBridge::DoWorkSession() {
  TopOnSdk* sdk = TopOnSdk::Instance();
  if (!sdk->HaveVideo()) sdk->LoadVideo();
  co_await eng::NextFrame();
}

}  // namespace game
