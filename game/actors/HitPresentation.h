#pragma once
// What a fight shows of its hits: every landed hit's number and then its
// feel (flash, hold, camera shake, hit-stop), and each life steal's number,
// subscribed to ActorRoot's events while the holder keeps it. The running
// mode controller holds one; so does a preview that strikes actors itself.
#include "engine/core/Event.h"

namespace eng {
class Object;
}

namespace game {

class HitPresentation {
 public:
  // Handlers skipped once owner is destroyed.
  void Subscribe(const eng::Object* owner);
  void Reset();

 private:
  eng::Subscription _numbers, _feel, _lifeStolen;
};

}  // namespace game
