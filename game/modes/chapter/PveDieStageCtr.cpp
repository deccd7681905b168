/*
 * Plays the scenes around the player's death by switching stage objects on and off. Three events
 * drive it: death runs through closed eyes and capture to a waiting scene, from which either a
 * revival or the end of the game leads on. Each handler hides the UI and schedules its later steps
 * through After; the last step picks the UI state and brings the UI back.
 */
#include "game/modes/chapter/PveDieStageCtr.h"

#include "engine/core/Reflection.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/modes/chapter/PveScene.h"
#include "game/ui/AudioService.h"
#include "game/ui/UIService.h"

namespace game {

DB_REGISTER_COMPONENT(PveDieStageCtr);

void PveDieStageCtr::Reflect(eng::TypeInfo& t) {
  t.Field("_closeEyesGo", &PveDieStageCtr::_closeEyesGo)
      .Field("_closeEyesDuration", &PveDieStageCtr::_closeEyesDuration)
      .Field("_closeEyesSounds", &PveDieStageCtr::_closeEyesSounds)
      .Field("_openEyesGo", &PveDieStageCtr::_openEyesGo)
      .Field("_animGoGetCaught", &PveDieStageCtr::_animGoGetCaught)
      .Field("_getCaughtDuration", &PveDieStageCtr::_getCaughtDuration)
      .Field("_getCaughtSounds", &PveDieStageCtr::_getCaughtSounds)
      .Field("_animGoWaitForDie", &PveDieStageCtr::_animGoWaitForDie)
      .Field("_animGoRelive", &PveDieStageCtr::_animGoRelive)
      .Field("_reliveDuration", &PveDieStageCtr::_reliveDuration)
      .Field("_animGoDie", &PveDieStageCtr::_animGoDie)
      .Field("_dieDuration", &PveDieStageCtr::_dieDuration)
      .Field("_dieSounds", &PveDieStageCtr::_dieSounds);
}

void PveDieStageCtr::Start() {
  PveScene* scene = PveScene::Instance();
  // Without a scene there are no events to follow, and the component stays idle.
  if (!scene) return;
  _scene = eng::Ref<PveScene>(scene);
  Init(scene->PlayerDieEvent, scene->PlayerReliveEvent, scene->GameOverEvent, UIService::Instance());
}

void PveDieStageCtr::OnDestroy() { Destroy(); }

// Takes the events as arguments, so it depends on no particular source for them. All stage objects
// start hidden, however the layout left them.
void PveDieStageCtr::Init(eng::Event<>& playerDie, eng::Event<>& playerRelive, eng::Event<>& gameOver,
                          UIService* uiService) {
  _uiService = eng::Ref<UIService>(uiService);
  _dieSub = playerDie.Subscribe(this, [this] { OnPlayerDie(); });
  _reliveSub = playerRelive.Subscribe(this, [this] { OnPlayerRelive(); });
  _overSub = gameOver.Subscribe(this, [this] { OnGameOver(); });
  for (auto* go : {&_closeEyesGo, &_openEyesGo, &_animGoGetCaught, &_animGoWaitForDie, &_animGoRelive, &_animGoDie})
    Show(*go, false);
}

// Steps already scheduled are not cancelled here. They find _uiService empty and leave the UI
// alone, and After drops them once the component is being destroyed.
void PveDieStageCtr::Destroy() {
  _dieSub.Reset();
  _reliveSub.Reset();
  _overSub.Reset();
  _uiService.Reset();
}

void PveDieStageCtr::Show(const eng::Ref<eng::GameObject>& go, bool active) {
  if (eng::GameObject* g = go.Get()) g->SetActive(active);
}

void PveDieStageCtr::SetUIServiceActive(bool active) {
  if (UIService* ui = _uiService.Get()) ui->GetGameObject()->SetActive(active);
}

void PveDieStageCtr::After(float delaySec, void (PveDieStageCtr::*step)()) {
  eng::Ref<PveDieStageCtr> self(this);
  DelayCallUtil::DelayCall(delaySec, [self, step] {
    // The delay can outlive this component, so the step runs only if it still exists and is not
    // marked for destruction.
    if (PveDieStageCtr* s = self.Get(); s && !s->IsPendingDestroy()) (s->*step)();
  }, true);
}

void PveDieStageCtr::OnPlayerDie() {
  Show(_closeEyesGo, true);
  SetUIServiceActive(false);
  PveStageSound::PlayAll(_closeEyesSounds);
  After(_closeEyesDuration, &PveDieStageCtr::CaughtStep);
  // Both delays count from the death, not from each other: with 1 s for the eyes and 2 s for the
  // capture, CaughtStep runs at 1 s and WaitStep at 3 s.
  After(_closeEyesDuration + _getCaughtDuration, &PveDieStageCtr::WaitStep);
}

void PveDieStageCtr::CaughtStep() {
  Show(_closeEyesGo, false);
  Show(_openEyesGo, true);
  Show(_animGoGetCaught, true);
  PveStageSound::PlayAll(_getCaughtSounds);
}

void PveDieStageCtr::WaitStep() {
  Show(_openEyesGo, false);
  Show(_animGoGetCaught, false);
  Show(_animGoWaitForDie, true);
  // The state is chosen while the UI is still off, so the previous window does not come back into
  // view first.
  if (UIService* ui = _uiService.Get()) ui->ShowState(C_StateDead);
  SetUIServiceActive(true);
}

// Leaves the waiting scene that WaitStep put up; the UI goes off again until ReliveDoneStep.
void PveDieStageCtr::OnPlayerRelive() {
  Show(_animGoWaitForDie, false);
  Show(_animGoRelive, true);
  SetUIServiceActive(false);
  After(_reliveDuration, &PveDieStageCtr::ReliveDoneStep);
}

void PveDieStageCtr::ReliveDoneStep() {
  Show(_animGoRelive, false);
  if (AudioService* audio = AudioService::Instance()) audio->PauseBgMusic(false);
  if (UIService* ui = _uiService.Get()) ui->ShowState(C_StateHud);
  SetUIServiceActive(true);
  // Told last, when the animation is hidden and the HUD is back, so the scene carries on with the
  // screen restored.
  if (PveScene* scene = _scene.Get()) scene->OnReviveAnimationDone();
}

// The other way out of the waiting scene, built like the revival but ending in the game over
// state.
void PveDieStageCtr::OnGameOver() {
  Show(_animGoWaitForDie, false);
  Show(_animGoDie, true);
  SetUIServiceActive(false);
  PveStageSound::PlayAll(_dieSounds);
  After(_dieDuration, &PveDieStageCtr::DieDoneStep);
}

void PveDieStageCtr::DieDoneStep() {
  Show(_animGoDie, false);
  // Only the revival resumes the background music; here the fail sound plays instead.
  if (AudioService* audio = AudioService::Instance()) audio->PlayUIAudio(C_FailSound);
  if (UIService* ui = _uiService.Get()) ui->ShowState(C_StateOver);
  SetUIServiceActive(true);
}

}  // namespace game
