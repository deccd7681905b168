/*
 * Shows an interstitial through TopOnSdk when one is ready, from a component on a holder object
 * that outlives scene changes. The ad id, handler and tag are ignored.
 */
#include "game/platform/INAdBridge.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/platform/TopOnSdk.h"

namespace game {

INAdBridge* INAdBridge::CreateBridge() {
  eng::GameObject* go = eng::World::Find(C_HolderName);
  // An object already marked for destruction would take the new component down with it, so a fresh
  // holder is made.
  if (!go || go->IsPendingDestroy()) {
    go = eng::GameObject::Create(C_HolderName);
    eng::World::DontDestroyOnLoad(go);
  }
  return go->AddComponent<INAdBridge>();
}
void INAdBridge::DestroyBridge() {
  if (eng::GameObject* go = eng::World::Find(C_HolderName)) eng::World::Destroy(go);
}

bool INAdBridge::ShowAd(const std::string&, AdSessionDelegate, std::shared_ptr<void>) {
  TopOnSdk* sdk = TopOnSdk::Instance();
  if (!sdk->HaveInterstitialAd()) return false;
  sdk->ShowInterstitialAd();
  return true;
}

bool INAdBridge::CheckAdIsOk() const { return TopOnSdk::Instance()->HaveInterstitialAd(); }

}  // namespace game
