#pragma once
// Feeds the model's animation float "MoveSpeed" from how far it moved since
// the previous frame.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class TypeInfo;
}  // namespace eng

namespace game {

class Locomotion : public eng::Component {
 public:
  static constexpr const char* C_MoveSpeedParam = "MoveSpeed";

  static void Reflect(eng::TypeInfo&) {}
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  eng::Ref<eng::Animator> _animator;
  eng::Vec3 _prevPos{0};
};

}  // namespace game
