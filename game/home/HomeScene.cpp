/*
 * Controls the home scene and the ways from it into a chapter. Start dresses the character, shows
 * the home window and, once per launch, schedules the continue offer. The play button and that
 * offer both go through PlayableCache, which decides between the continue prompt and the chapter
 * select. Either choice ends in ToPveSession, which hands its parameters to the next scene through
 * the shared ToPveParam.
 */
#include "game/home/HomeScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/resources/SceneManager.h"
#include "game/config/CfgMgr.h"
#include "game/config/PveCfgEntry.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/home/HomeLogic.h"
#include "game/home/UIContinueWnd.h"
#include "game/nettime/KorinMonitor.h"
#include "game/persistence/PveCacheStorage.h"
#include "game/persistence/PveData.h"
#include "game/persistence/ToPveParam.h"
#include "game/ui/AudioService.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(HomeScene);

bool HomeScene::IsQuiet() {
  UIService* ui = UIService::Instance();
  const bool loading = UICommon::HasInstance() && UICommon::Instance()->IsLoadingShown();
  return Instance() && ui && ui->CurUIStateId == C_StateHome && !loading;
}

void HomeScene::Start() {
  // Whoever loaded home behind the loading overlay (a mini-game, say) is gone.
  if (UICommon::HasInstance()) UICommon::Instance()->CloseLoading();
  // The health pop-ups (when the build shows them) wait for a quiet home.
  KorinMonitor::S_QuietPlaceHandler = [] { return IsQuiet(); };
  // Comes after every component's Awake in a freshly loaded scene, so HomeLogic has published its
  // instance by now.
  if (HomeLogic* logic = HomeLogic::Instance()) logic->LoadMaster();
  ShowState(C_StateHome);
  AudioService::Instance()->PlayBgMusic(C_BgMusic);
  if (IsEnterHomeScene) return;
  IsEnterHomeScene = true;
  // The delayed call can fire after this scene is gone, so it holds a Ref it can check and not a
  // bare pointer.
  eng::Ref<HomeScene> self(this);
  DelayCallUtil::DelayCall(
      C_ContinueOfferDelay,
      [self] {
        if (HomeScene* home = self.Get(); home && !home->IsPendingDestroy()) home->OfferContinueAtLaunch();
      },
      true);
}

const PveCacheStorage* HomeScene::PlayableCache() {
  PveData* pve = PveData::Instance();
  const PveCacheStorage* cache = pve->GetCacheStorage();
  if (!cache) return nullptr;
  if (CfgMgr::Instance()->GetEntry<PveCfgEntry>(cache->PveId)) return cache;
  // A run of a chapter the tables no longer have can never be continued.
  eng::Log::Info("HomeScene: the cached run's chapter " + std::to_string(cache->PveId) + " has no row, discarded");
  // Cleaning the cache here also keeps the play button from meeting the same dead run again.
  pve->CleanCache();
  return nullptr;
}

void HomeScene::OfferContinueAtLaunch() {
  if (PlayableCache()) ShowContinue(1);
}

void HomeScene::ShowContinue(int openFlag) {
  UIService* ui = UIService::Instance();
  if (!ui) return;
  // Set before the state is shown, so the window has its flag when it opens: 1 for the launch
  // offer, 0 for the play button.
  if (auto* wnd = ui->GetWnd<UIContinueWnd>(UIContinueWnd::C_WndName)) wnd->OpenFlag = openFlag;
  ui->ShowState(C_StateContinue);
}

void HomeScene::OnHomeToPve() {
  if (PlayableCache()) ShowContinue(0);
  else ShowState(C_StateSelect);
}

void HomeScene::ToPve(int tryWeaponId) {
  ToPveParam::Shared().TryWeaponId = tryWeaponId;
  ShowState(C_StateSelect);
}

void HomeScene::DoGoToPve(int pveId) {
  // A fresh run drops the cached one, which could otherwise still be offered later.
  PveData::Instance()->CleanCache();
  StartRoutine(ToPveSession(ToPveParam::Shared().TryWeaponId, pveId, false));
}

void HomeScene::ToPveByContinue(int pveId) {
  SwitchUIOff();
  // A continued run passes 0, so a trial weapon chosen earlier does not carry over into it.
  StartRoutine(ToPveSession(0, pveId, true));
}

eng::Routine HomeScene::ToPveSession(int tryWeaponId, int pveId, bool isContinue) {
  // The values are captured by copy because the lambda runs some frames later, when these
  // parameters are gone.
  return LoadBehindLoading(
      [tryWeaponId, pveId, isContinue] {
        ToPveParam& to = ToPveParam::Shared();
        to.TryWeaponId = tryWeaponId;
        to.IsContinueModel = isContinue;
        to.PveId = pveId;
      },
      C_PlaySceneIndex);
}

eng::Routine HomeScene::LoadBehindLoading(std::function<void()> handOver, int sceneIndex) {
  co_await eng::NextFrame();
  UICommon::Instance()->ShowLoading(C_LoadingProgress, C_LoadingTip);
  // Real seconds, so the wait also ends while game time is stopped.
  co_await eng::WaitRealSeconds(C_LoadingWait);
  // Must come before LoadScene, since the record is how the choice reaches the new scene.
  handOver();
  eng::SceneManager::LoadScene(sceneIndex);
}

void HomeScene::ShowState(int stateId) {
  if (UIService* ui = UIService::Instance()) ui->ShowState(stateId);
}

void HomeScene::SwitchUIOff() {
  if (UIService* ui = UIService::Instance()) ui->GetGameObject()->SetActive(false);
}

}  // namespace game
