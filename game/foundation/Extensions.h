#pragma once
// Small helpers over engine objects, each kept while something calls it.
#include "engine/core/GameObject.h"

namespace game::ext {

// go and every object below it on layer (nothing for null).
void SetLayerRecursively(eng::GameObject* go, int layer);

}  // namespace game::ext
