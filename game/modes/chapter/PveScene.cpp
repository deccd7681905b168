/*
 * Takes a chapter scene from loading to the end of its run. Start connects the windows and the
 * result subscription, then picks one of two routines, a fresh entry or a continuation; both go
 * through LoadCommon for the map and finish by passing a level to the run's EnterStateSession.
 * After that the scene only reacts: the On methods turn death, revival, the end of the run and
 * menu requests into events, UI states and calls on the run. The run is held by a handle that may
 * be empty, so the routines stop early when it is missing.
 */
#include "game/modes/chapter/PveScene.h"
#include "game/modes/chapter/UIPveWeaponWnd.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/common/FightActors.h"
#include "game/modes/chapter/PveMap.h"
#include "game/modes/chapter/PveNpcPoints.h"
#include "game/modes/chapter/PveIntroCtr.h"
#include "game/modes/chapter/UIPveDeadWnd.h"
#include "game/modes/chapter/UIPveMainWnd.h"
#include "game/modes/chapter/UIPveOverWnd.h"
#include "game/modes/chapter/UIPvePauseWnd.h"
#include "game/persistence/BattleCache.h"
#include "game/persistence/PveData.h"
#include "game/persistence/SaveBatch.h"
#include "game/ui/AudioService.h"
#include "game/ui/InputService.h"
#include "game/ui/UICommon.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(PveScene);

void PveScene::Reflect(eng::TypeInfo& t) { t.Field("Run", &PveScene::_run).Field("Map", &PveScene::_map); }

void PveScene::OnCreate() {
  if (PveLogic* run = Run()) run->Scene = eng::Ref<PveScene>(this);
}

void PveScene::Start() {
  // Windows and result subscription come before the routine, so whatever the run raises or shows
  // once it plays already finds its receivers.
  HandWindowsTheScene();
  if (PveLogic* logic = Run())
    _resultSub = logic->ResultEvent.Subscribe(this, [](const PveOverParam& result) {
      // The result window is looked up when the result arrives, not captured here; without one the
      // result is simply not shown.
      UIService* ui = UIService::Instance();
      if (auto* wnd = ui ? ui->GetWnd<UIPveOverWnd>(UIPveOverWnd::C_WndName) : nullptr) wnd->SetResult(result);
    });
  // Continuing needs both the request and a stored run. A request without a stored run is logged
  // and becomes a fresh entry.
  const bool continued = ToPveParam::Shared().IsContinueModel && PveData::Instance()->GetCacheStorage();
  if (ToPveParam::Shared().IsContinueModel && !continued) eng::Log::Error("PveScene: no cached run to continue, starting the chapter");
  StartRoutine(continued ? ContinueRoutine() : EnterRoutine());
}

eng::Routine PveScene::LoadCommon() {
  UICommon::Instance()->ShowLoading(0.3f, C_LoadingTip);
  // These waits span a whole frame, so the overlay can be drawn before the map load takes up the
  // main thread.
  co_await eng::NextFrame();
  co_await eng::EndOfFrame();
  co_await eng::NextFrame();
  if (PveLogic* logic = Run()) {
    // The id has to be set before LoadMap further down, which reads it back from the run to choose
    // the map.
    logic->SetPveId(ToPveParam::Shared().PveId);
    logic->SetTryWeaponId(ToPveParam::Shared().TryWeaponId);
  }
  if (InputService* input = InputService::Instance()) input->DoClose();
  co_await eng::NextFrame();
  if (PveLogic* logic = Run())
    LoadMap(*logic);
  else
    eng::Log::Error("PveScene: the scene has no PveLogic");
}

eng::Routine PveScene::EnterRoutine() {
  // A fresh run starts clean: a run left behind would otherwise lend it its
  // buffs and boss health when this one is continued later.
  if (PveData::Instance()->GetCacheStorage()) {
    eng::Log::Info("PveScene: a new run drops the cached one");
    PveData::Instance()->CleanCache();
  }
  co_await LoadCommon();
  PveLogic* logic = Run();
  if (!logic) co_return;
  co_await eng::NextFrame();
  co_await logic->LoadMasterSession();
  co_await FinishLoading();
  logic->SetCurLevelId(1);
  ShowState(C_StateHud);
  // The handler's answer is a wait in seconds: 2.5 holds back CompleteIntroEvent and level 1 for
  // that long, while 0 or no handler goes straight on.
  const float introSeconds = PlayIntroHandler ? PlayIntroHandler() : 0.f;
  if (introSeconds > 0) co_await eng::WaitSeconds(introSeconds);
  CompleteIntroEvent.Invoke();
  _entered = true;
  co_await logic->EnterStateSession(1);
}

eng::Routine PveScene::ContinueRoutine() {
  co_await LoadCommon();
  PveLogic* logic = Run();
  if (!logic) co_return;
  co_await logic->LoadMasterByCache();
  co_await FinishLoading();
  ShowState(C_StateHud);
  // The cache is fetched again after the loading waits instead of being kept across them; if it is
  // gone, the run starts at level 1.
  const PveCacheStorage* cache = PveData::Instance()->GetCacheStorage();
  const int level = cache ? cache->CurBattleLevelId : 1;
  // Set before the await, so it is already true while the level's session runs.
  _entered = true;
  co_await logic->EnterStateSession(level);
  CompleteIntroEvent.Invoke();
}

PveLogic* PveScene::Run() const { return _run.Get(); }

void PveScene::OnDead() {
  AudioService::Instance()->PauseBgMusic(true);
  PlayerDieEvent.Invoke();
}

void PveScene::OnReviveVideoPaid() {
  FightActors::CountBattle();
  PlayerReliveEvent.Invoke();
}

void PveScene::OnReviveAnimationDone() {
  if (PveLogic* logic = Run()) logic->ReviveFighter();
}

void PveScene::LoadMap(PveLogic& run) {
  PveMap* map = _map.Get();
  if (!map) return;
  map->LoadMap(run.PveId());
  // Taken after the map has loaded, because the spawn points belong to it. Without a map object
  // the method returns earlier and the run's handle stays as it was.
  run.NpcPoints = eng::Ref<PveNpcPoints>(map->NpcPoints());
}

void PveScene::SetIntro(PveIntroCtr* intro) {
  if (!intro) {
    PlayIntroHandler = nullptr;
    return;
  }
  eng::Ref<PveIntroCtr> ref(intro);
  // Captures a handle, not the pointer, since the handler may outlive the intro component; it then
  // answers 0, which EnterRoutine treats as no wait.
  PlayIntroHandler = [ref]() -> float {
    PveIntroCtr* i = ref.Get();
    return i ? i->PlayIntro() : 0.f;
  };
}

void PveScene::HandWindowsTheScene() {
  UIService* ui = UIService::Instance();
  if (!ui) return;
  const eng::Ref<FightScene> self(this);
  if (auto* w = ui->GetWnd<UIPveMainWnd>(PveLogic::C_MainWndName)) {
    w->Scene = self;
    w->Run = _run;
  }
  if (auto* w = ui->GetWnd<UIPveDeadWnd>(UIPveDeadWnd::C_WndName)) w->Scene = self;
  if (auto* w = ui->GetWnd<UIPveOverWnd>(UIPveOverWnd::C_WndName)) w->Scene = self;
  if (auto* w = ui->GetWnd<UIPvePauseWnd>(UIPvePauseWnd::C_WndName)) w->Scene = self;
  if (auto* w = ui->GetWnd<UIPveWeaponWnd>(UIPveWeaponWnd::C_WndName)) w->Run = _run;
}

void PveScene::OnOver() {
  PveLogic* logic = Run();
  // A reward already paid is left alone, but GameOverEvent is still raised. For a lost run with
  // 120 level coins and 30 buff coins, 150 are paid.
  if (logic && !logic->Reward().IsPaid()) {
    // The run is lost: its reward is paid with the run's end, in one write.
    SaveBatch one;
    PveData::Instance()->CleanCache();
    logic->Reward().Pay(logic->Result().TotalRewardCoinCnt(), "PveScene", "the lost run");
  }
  GameOverEvent.Invoke();
}

void PveScene::OnFinish() {
  AudioService::Instance()->PlayUIAudio("Lv_Win");
  ShowState(C_StateOver);
  BattleCache::Instance()->CleanCache();
}

void PveScene::OnPause() {
  if (!CanOpenFightMenu()) return;
  ShowState(C_StatePause);
  Run()->DoLogicPause();
}

void PveScene::OnSelWeapon() {
  if (!CanOpenFightMenu()) return;
  // Without a weapon window the fight would stay paused with nothing to
  // resume it.
  UIService* ui = UIService::Instance();
  if (!ui || !ui->GetState(C_StateWeapon)) {
    eng::Log::Error("PveScene: no weapon window in this scene");
    return;
  }
  if (auto* wnd = ui->GetWnd<UIPveWeaponWnd>(UIPveWeaponWnd::C_WndName)) {
    // The window can keep this callback after the scene is gone, so it holds a handle and does
    // nothing once that is empty.
    eng::Ref<PveScene> self(this);
    wnd->OverHander = [self](int weaponId) {
      if (PveScene* scene = self.Get()) scene->OnSelWeaponOver(weaponId);
    };
  }
  ui->ShowState(C_StateWeapon);
  Run()->DoLogicPause();
}

}  // namespace game
