/*
 * Drives the two fills of a bar from one progress value. ChangeProgress sends rises to
 * ResetProgress, and for drops it starts a delayed tween on the follow fill. At most one such
 * tween is held at a time, and KillFollow stops it before a new value or destruction.
 */
#include "game/actors/HpBarAgent.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

namespace game {

DB_REGISTER_COMPONENT(HpBarAgent);

void HpBarAgent::Reflect(eng::TypeInfo& t) {
  t.Field("Progress", &HpBarAgent::Progress)
      .Field("MainProgressImage", &HpBarAgent::MainProgressImage)
      .Field("FollowProgressImage", &HpBarAgent::FollowProgressImage)
      .Field("FollowDuration", &HpBarAgent::FollowDuration)
      .Field("FollowDelay", &HpBarAgent::FollowDelay);
}

void HpBarAgent::KillFollow() {
  if (_follow) _follow->Kill();
  _follow.reset();
}

void HpBarAgent::ResetProgress(float pp) {
  KillFollow();
  Progress = pp;
  if (auto* m = MainProgressImage.Get()) m->SetFillAmount(pp);
  if (auto* f = FollowProgressImage.Get()) f->SetFillAmount(pp);
}

// Going from 0.8 to 0.5 sets the main fill to 0.5 at once, while the follow fill waits FollowDelay
// and then slides down over FollowDuration.
void HpBarAgent::ChangeProgress(float pp) {
  if (pp > Progress) {
    ResetProgress(pp);
    return;
  }
  if (auto* m = MainProgressImage.Get()) m->SetFillAmount(pp);
  // Without this, the tween of an earlier drop would keep writing its old target into the same
  // image.
  KillFollow();
  if (eng::Image* f = FollowProgressImage.Get()) {
    // The tween's callbacks hold this checked reference rather than the raw pointer, because the
    // image may be destroyed while the tween runs.
    eng::Ref<eng::Image> ref(f);
    _follow = eng::Tweens::Float([ref] { return ref ? ref->FillAmount : 0.f; },
                                 [ref](float v) {
                                   if (ref) ref->SetFillAmount(v);
                                 },
                                 pp, FollowDuration)
                  ->SetDelay(FollowDelay)
                  ->SetEase(eng::Ease::Linear)
                  ->SetTarget(f);
  }
  Progress = pp;
}

void HpBarAgent::OnDestroy() { KillFollow(); }

}  // namespace game
