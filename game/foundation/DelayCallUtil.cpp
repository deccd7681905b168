#include "game/foundation/DelayCallUtil.h"

#include "engine/core/Tween.h"

namespace game {

void DelayCallUtil::DelayCall(float delaySec, std::function<void()> handler, bool ignoreTimeScale) {
  // A dummy tween over delaySec whose completion calls the handler.
  eng::Tweens::DelayedCall(delaySec, std::move(handler), ignoreTimeScale);
}

}  // namespace game
