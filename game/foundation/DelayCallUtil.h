#pragma once
// One-shot delayed calls on the main loop. Not cancellable, not tied to a
// scene: a call scheduled by a scene still fires after that scene is gone.
#include <functional>

namespace game {

class DelayCallUtil {
 public:
  // ignoreTimeScale: count real time (runs on while the game is paused).
  static void DelayCall(float delaySec, std::function<void()> handler, bool ignoreTimeScale);
};

}  // namespace game
