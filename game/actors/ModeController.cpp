/*
 * Keeps the two static references through which actor code finds the running controller.
 */
#include "game/actors/ModeController.h"

namespace game {

ModeController* ModeController::Current() {
  if (ModeController* e = S_endless.Get(); e && !e->IsPendingDestroy()) return e;
  return Chapter();
}

ModeController* ModeController::Chapter() {
  ModeController* c = S_chapter.Get();
  return c && !c->IsPendingDestroy() ? c : nullptr;
}

void ModeController::Publish(ModeKind kind) {
  (kind == ModeKind::Endless ? S_endless : S_chapter) = eng::Ref<ModeController>(this);
  _hits.Subscribe(this);
}

void ModeController::OnDestroy() {
  // Compared first, because a newer controller may already have published itself in this slot and
  // must stay registered.
  if (S_endless.Get() == this) S_endless.Reset();
  if (S_chapter.Get() == this) S_chapter.Reset();
  _hits.Reset();
}

}  // namespace game
