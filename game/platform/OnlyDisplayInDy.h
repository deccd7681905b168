#pragma once
// Shows its object only in the Douyin mini-game build: every time the
// object is switched on in another channel, it switches it off again.
#include "engine/core/Component.h"

namespace eng {
class TypeInfo;
}

namespace game {

class OnlyDisplayInDy : public eng::Component {
 public:
  static void Reflect(eng::TypeInfo& t) {}
  void OnEnable() override;
};

}  // namespace game
