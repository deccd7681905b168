#pragma once
// Tumbles a flying bullet's model in the air (bricks end over end, the pan
// like a frisbee).
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace eng {
class TypeInfo;
}

namespace game {

class BulletSpin : public eng::Component {
 public:
  eng::Vec3 DegreesPerSecond{0};

  static void Reflect(eng::TypeInfo& t);
  void Update() override;
};

}  // namespace game
