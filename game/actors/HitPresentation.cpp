/*
 * Ties the hit handlers and the hit-stop tick to subscriptions that are taken and dropped
 * together.
 */
#include "game/actors/HitPresentation.h"

#include <utility>

#include "game/actors/ActorRoot.h"
#include "game/actors/HitFeel.h"
#include "game/actors/HitNumbers.h"
#include "game/actors/HitSounds.h"
#include "game/actors/HitStop.h"

namespace game {

void HitPresentation::Subscribe(const eng::Object* owner) {
  _numbers = ActorRoot::HitLandedEvent().Subscribe(owner, &HitNumbers::OnHitLanded);
  _feel = ActorRoot::HitLandedEvent().Subscribe(owner, &HitFeel::OnHitLanded);
  _sound = ActorRoot::HitLandedEvent().Subscribe(owner, &HitSounds::OnHitLanded);
  _lifeStolen = ActorRoot::LifeStolenEvent().Subscribe(owner, &HitNumbers::OnLifeStolen);
  _stopTick = HitStop::SubscribeTick(owner);
  _ticking = true;
}

void HitPresentation::Reset() {
  _numbers.Reset();
  _feel.Reset();
  _sound.Reset();
  _lifeStolen.Reset();
  _stopTick.Reset();
  // The exchange lets End run once per Subscribe: a repeated Reset, or one on a holder that never
  // subscribed, leaves a stop run by another holder alone.
  if (std::exchange(_ticking, false)) HitStop::End();
}

}  // namespace game
