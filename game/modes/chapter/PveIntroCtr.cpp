/*
 * Registers itself with the chapter scene as its intro and, when PlayIntro is called, swaps scene
 * objects, starts sound and music, and schedules the swap back. PlayIntro returns at once with the
 * length, so the caller does the waiting while the delayed call restores the fight's objects and
 * music on its own.
 */
#include "game/modes/chapter/PveIntroCtr.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/resources/Resources.h"
#include "game/foundation/DelayCallUtil.h"
#include "game/modes/chapter/PveScene.h"
#include "game/ui/AudioService.h"

namespace game {

DB_REGISTER_COMPONENT(PveIntroCtr);

void PveIntroCtr::Reflect(eng::TypeInfo& t) {
  t.Field("_needToHideGos", &PveIntroCtr::_needToHideGos)
      .Field("_needToShowGos", &PveIntroCtr::_needToShowGos)
      .Field("_duration", &PveIntroCtr::_duration)
      .Field("_bgm", &PveIntroCtr::_bgm)
      .Field("_sounds", &PveIntroCtr::_sounds);
}

void PveIntroCtr::Awake() {
  // Intro-only objects appear only while the intro plays.
  SetAll(_needToShowGos, false);
}

// On the first frame, when the scene controller surely exists; its enter
// routine asks for the intro only frames later.
void PveIntroCtr::Start() {
  PveScene* scene = PveScene::Instance();
  if (!scene) return;
  _scene = eng::Ref<PveScene>(scene);
  scene->SetIntro(this);
}

void PveIntroCtr::OnDestroy() {
  // Goes through the Ref taken in Start, so nothing is called if no scene was found or it went
  // first.
  if (PveScene* scene = _scene.Get()) scene->SetIntro(nullptr);
}

void PveIntroCtr::SetAll(const std::vector<eng::Ref<eng::GameObject>>& gos, bool active) {
  for (const auto& go : gos)
    if (eng::GameObject* g = go.Get()) g->SetActive(active);
}

float PveIntroCtr::PlayIntro() {
  // Hide runs before show, here and at the end, so an object in both lists is visible during the
  // intro and hidden after it.
  SetAll(_needToHideGos, false);
  SetAll(_needToShowGos, true);
  PveStageSound::PlayAll(_sounds);
  if (AudioService* audio = AudioService::Instance()) {
    if (auto clip = _bgm.empty() ? nullptr : eng::Resources::Load<eng::AudioClip>(_bgm))
      audio->PlayBgMusic(clip);
    else
      eng::Log::Info(std::string(PveStageSound::C_MissingClipLog) + "intro music");
  }
  // The delayed call can outlive this component, so it captures a Ref and checks it before
  // touching the lists.
  eng::Ref<PveIntroCtr> self(this);
  DelayCallUtil::DelayCall(_duration, [self] {
    PveIntroCtr* intro = self.Get();
    if (!intro || intro->IsPendingDestroy()) return;  // the scene is gone
    SetAll(intro->_needToHideGos, true);
    SetAll(intro->_needToShowGos, false);
    if (AudioService* audio = AudioService::Instance()) audio->PlayBgMusic(C_FightMusic);
  }, true);
  return _duration;
}

}  // namespace game
