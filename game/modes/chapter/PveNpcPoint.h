#pragma once
// Marks one duck spawn point inside a spawn-point group of a chapter map.
#include "engine/core/Component.h"

namespace eng {
class TypeInfo;
}

namespace game {

class PveNpcPoint : public eng::Component {
 public:
  static constexpr float C_GizmoRadius = 0.25f;  // how authoring views draw it
  static void Reflect(eng::TypeInfo&) {}
};

}  // namespace game
