#include "game/actors/HitPresentation.h"

#include "game/actors/ActorRoot.h"
#include "game/actors/HitFeel.h"
#include "game/actors/HitNumbers.h"

namespace game {

void HitPresentation::Subscribe(const eng::Object* owner) {
  _numbers = ActorRoot::HitLandedEvent().Subscribe(owner, &HitNumbers::OnHitLanded);
  _feel = ActorRoot::HitLandedEvent().Subscribe(owner, &HitFeel::OnHitLanded);
  _lifeStolen = ActorRoot::LifeStolenEvent().Subscribe(owner, &HitNumbers::OnLifeStolen);
}

void HitPresentation::Reset() {
  _numbers.Reset();
  _feel.Reset();
  _lifeStolen.Reset();
}

}  // namespace game
