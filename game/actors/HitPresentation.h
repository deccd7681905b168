#pragma once
// What a fight shows of its hits: every landed hit's number, then its feel
// (flash, hold, camera shake, hit-stop), then the struck actor's sound, and
// each life steal's number, subscribed to ActorRoot's events while the holder
// keeps it; it also ticks the hit-stop, which ends (time given back) when the
// holder lets go. The running mode controller holds one; so does a preview
// that strikes actors itself.
#include "engine/core/Event.h"

namespace eng {
class Object;
}

namespace game {

class HitPresentation {
 public:
  HitPresentation() = default;
  HitPresentation(const HitPresentation&) = delete;
  HitPresentation& operator=(const HitPresentation&) = delete;
  ~HitPresentation() { Reset(); }
  // Handlers skipped once owner is destroyed.
  void Subscribe(const eng::Object* owner);
  void Reset();

 private:
  eng::Subscription _numbers, _feel, _sound, _lifeStolen, _stopTick;
  bool _ticking = false;  // its owner may be gone before Reset: Active() would say no
};

}  // namespace game
