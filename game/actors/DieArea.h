#pragma once
// A trigger volume below or around an arena: whatever actor drops into it
// dies at once.
#include "engine/core/Component.h"

namespace eng {
class Collider;
class TypeInfo;
}  // namespace eng

namespace game {

class DieArea : public eng::Component {
 public:
  static void Reflect(eng::TypeInfo&) {}
  void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace game
