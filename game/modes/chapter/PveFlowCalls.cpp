/*
 * Forwards calls to whichever PveScene or PveLogic is current, looking it up again on each call so
 * callers never hold a pointer to either. Calls without an answer simply end when there is no
 * instance, while the event getters hand out addresses inside the live object, which callers must
 * test for null and must not keep past that object's life.
 */
#include "game/modes/chapter/PveFlowCalls.h"

#include "engine/core/Event.h"
#include "game/modes/chapter/PveIntroCtr.h"
#include "game/modes/chapter/PveLogic.h"
#include "game/modes/chapter/PveScene.h"

namespace game {

PveStageEvents PveFlowCalls::StageEvents() {
  PveScene* s = PveScene::Instance();
  if (!s) return {};
  return {&s->PlayerDieEvent, &s->PlayerReliveEvent, &s->GameOverEvent};
}

void PveFlowCalls::OnPause() {
  if (PveScene* s = PveScene::Instance()) s->OnPause();
}
void PveFlowCalls::OnSelWeapon() {
  if (PveScene* s = PveScene::Instance()) s->OnSelWeapon();
}
void PveFlowCalls::OnRevive() {
  if (PveScene* s = PveScene::Instance()) s->OnRevive();
}
void PveFlowCalls::OnOver() {
  if (PveScene* s = PveScene::Instance()) s->OnOver();
}
void PveFlowCalls::OnLeave() {
  if (PveScene* s = PveScene::Instance()) s->OnLeave();
}
void PveFlowCalls::OnOverImmediately() {
  if (PveScene* s = PveScene::Instance()) s->OnOverImmediately();
}
void PveFlowCalls::OnGoOn() {
  if (PveScene* s = PveScene::Instance()) s->OnGoOn();
}

void PveFlowCalls::SetIntro(PveIntroCtr* intro) {
  PveScene* s = PveScene::Instance();
  if (!s) return;
  if (!intro) {
    s->PlayIntroHandler = nullptr;
    return;
  }
  // The handler holds a Ref, not the raw pointer, so if the intro is gone when the scene asks, it
  // answers a length of 0 seconds.
  eng::Ref<PveIntroCtr> ref(intro);
  s->PlayIntroHandler = [ref]() -> float {
    PveIntroCtr* i = ref.Get();
    return i ? i->PlayIntro() : 0.f;
  };
}

eng::Event<int>* PveFlowCalls::LevelEndEvent() {
  PveLogic* l = PveLogic::Instance();
  return l ? &l->LevelEndEvent : nullptr;
}

eng::Event<>* PveFlowCalls::ShowUseRecommendWeaponGuideEvent() {
  PveLogic* l = PveLogic::Instance();
  return l ? &l->ShowUseRecommendWeaponGuideEvent : nullptr;
}

void PveFlowCalls::LogicOnRevive() {
  if (PveLogic* l = PveLogic::Instance()) l->OnRevive();
}

}  // namespace game
