/*
 * Links the endless run to its windows and steers the UI states around it. Start hands the windows
 * their scene or run, subscribes to the run's result and starts EnterRoutine, which prepares the
 * player behind the loading screen and then begins the first wave. After that the scene reacts:
 * the run reports the player's death, the windows report revive, game over, pause and weapon
 * choice, and each answer switches the UI state and tells the run what to do.
 */
#include "game/modes/endless/BattleScene.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/modes/common/FightActors.h"
#include "game/modes/endless/BattleLogic.h"
#include "game/modes/endless/ToBattleParam.h"
#include "game/modes/endless/UIBattleWnd.h"
#include "game/modes/endless/UIDeadWnd.h"
#include "game/modes/endless/UIOverWnd.h"
#include "game/modes/endless/UIPauseWnd.h"
#include "game/modes/endless/UISwitchWeaponWnd.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/SaveBatch.h"
#include "game/ui/AudioService.h"
#include "game/ui/InputService.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(BattleScene);

void BattleScene::Reflect(eng::TypeInfo& t) { t.Field("Run", &BattleScene::_run); }

BattleLogic* BattleScene::Run() const { return _run.Get(); }

void BattleScene::OnCreate() {
  // Done at creation, ahead of Start, so the run can report back from its first wave on.
  if (BattleLogic* run = Run()) run->Scene = eng::Ref<BattleScene>(this);
}

void BattleScene::HandWindowsTheScene() {
  UIService* ui = UIService::Instance();
  if (!ui) return;
  // The windows are shared with the base type FightScene, so one reference serves four of them;
  // the weapon window gets the run itself. A window that is not found is skipped.
  const eng::Ref<FightScene> self(this);
  if (auto* w = ui->GetWnd<UIBattleWnd>(BattleLogic::C_BattleWndName)) w->Scene = self;
  if (auto* w = ui->GetWnd<UIDeadWnd>(UIDeadWnd::C_WndName)) w->Scene = self;
  if (auto* w = ui->GetWnd<UIOverWnd>(UIOverWnd::C_WndName)) w->Scene = self;
  if (auto* w = ui->GetWnd<UIPauseWnd>(UIPauseWnd::C_WndName)) w->Scene = self;
  if (auto* w = ui->GetWnd<UISwitchWeaponWnd>(UISwitchWeaponWnd::C_WndName)) w->Run = _run;
}

void BattleScene::Start() {
  HandWindowsTheScene();
  if (BattleLogic* logic = Run())
    _resultSub = logic->ResultEvent.Subscribe(this, [](const BattleOverParam& result) {
      UIService* ui = UIService::Instance();
      if (auto* wnd = ui ? ui->GetWnd<UIOverWnd>(UIOverWnd::C_WndName) : nullptr) wnd->SetResult(result);
    });
  const bool wanted = ToBattleParam::Shared().IsContinueModel;
  // Both are needed: the wish to continue and a stored run. With the wish alone the run starts
  // fresh at wave 1.
  const bool continued = wanted && BattleCache::Instance()->GetCacheStorage();
  if (wanted && !continued) eng::Log::Error("BattleScene: no cached run to continue, starting a fresh one");
  StartRoutine(EnterRoutine(continued));
}

eng::Routine BattleScene::EnterRoutine(bool continued) {
  UICommon::Instance()->ShowLoading(0.3f, C_LoadingTip);
  co_await eng::NextFrame();

  BattleLogic* logic = Run();
  if (!logic) {
    eng::Log::Error("BattleScene: the scene has no BattleLogic");
    UICommon::Instance()->CloseLoading();
    co_return;
  }
  // Stays closed through loading and the first wave's intro; EnterStateSession opens it at its
  // end.
  if (InputService* input = InputService::Instance()) input->DoClose();
  logic->SetTryWeaponId(ToBattleParam::Shared().TryWeaponId);
  // Read before the player is prepared: a fresh start empties the cache.
  const CacheStorage* cache = BattleCache::Instance()->GetCacheStorage();
  // A stored wave 7 continues at 7; a fresh start, or a stored wave of 0, begins at 1.
  const int level = continued && cache && cache->CurBattleLevelId > 0 ? cache->CurBattleLevelId : 1;
  if (continued)
    co_await logic->LoadMasterByCache();
  else
    co_await logic->LoadMasterSession();

  co_await FinishLoading();

  ShowState(C_StateHud);
  _entered = true;
  // The HUD state is shown before this, because in any other state the run counts a window as
  // waiting and keeps the stick from the player.
  co_await logic->EnterStateSession(level);
}

void BattleScene::OnDead() {
  ShowState(C_StateDead);
  // The music stays paused while the offer is up; a paid revival resumes it.
  if (AudioService* audio = AudioService::Instance()) audio->PauseBgMusic(true);
}

void BattleScene::OnOver() {
  if (AudioService* audio = AudioService::Instance()) audio->PlayUIAudio("Lv_Fail");
  // The run's records, its reward and its end are one write, made now: a
  // quit or a kill on the result screen keeps the reward.
  SaveBatch one;
  ShowState(C_StateOver);
  // Pays the amount fixed at the moment of death, coin buffs included.
  if (BattleLogic* logic = Run()) logic->Reward().Pay(logic->Result().RewardCoinCnt, "BattleScene", "the run");
  // An ended run must not be offered for continuing.
  BattleCache::Instance()->CleanCache();
}

void BattleScene::OnReviveVideoPaid() {
  if (AudioService* audio = AudioService::Instance()) audio->PauseBgMusic(false);
  // Back to the HUD before the fighter gets up, so the stick reaches the player again.
  ShowState(C_StateHud);
  if (BattleLogic* logic = Run()) logic->ReviveFighter();
  FightActors::CountBattle();
}

void BattleScene::GiveSwitchHandler(std::function<void(int)> handler) {
  UIService* ui = UIService::Instance();
  if (auto* wnd = ui ? ui->GetWnd<UISwitchWeaponWnd>(UISwitchWeaponWnd::C_WndName) : nullptr)
    wnd->OverHander = std::move(handler);
}

// Here the caller brings its own handler for the choice and the run is not paused, unlike
// OnSelWeapon, where the player opens the window from the fight: that one pauses the run and has
// the answer go to OnSelWeaponOver.
void BattleScene::OnReqSwitchWeapon(std::function<void(int)> handler) {
  ShowState(C_StateWeapon);
  GiveSwitchHandler(std::move(handler));
}

void BattleScene::OnSwitchWeaponOver() { ShowState(C_StateHud); }

void BattleScene::OnPause() {
  ShowState(C_StatePause);
  if (BattleLogic* logic = Run()) logic->DoLogicPause();
}

void BattleScene::OnSelWeapon() {
  if (!CanOpenFightMenu()) return;
  ShowState(C_StateWeapon);
  Run()->DoLogicPause();
  GiveSwitchHandler([this](int weaponId) { OnSelWeaponOver(weaponId); });
}

}  // namespace game
