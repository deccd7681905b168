#pragma once
// What the endless arena's cameras follow: the player, but never lower than
// just under the floor. A player knocked over the edge keeps falling; the
// cameras (and the death and result windows over them) then stay on the
// arena where it went over instead of following it into the void.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Transform;
class TypeInfo;
}  // namespace eng

namespace game {

class ArenaCameraTarget : public eng::Component {
 public:
  eng::Ref<eng::Transform> Target;
  // The arena's floor is at height 0.
  float MinY = -0.5f;

  static void Reflect(eng::TypeInfo& t);
  void Start() override;
  void Update() override;

 private:
  void Follow();
};

}  // namespace game
