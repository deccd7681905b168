/*
 * Puts a whole object tree on one layer, parent first, by recursing through the transforms.
 */
#include "game/foundation/Extensions.h"

#include "engine/core/Transform.h"

namespace game::ext {

void SetLayerRecursively(eng::GameObject* go, int layer) {
  if (!go) return;
  go->SetLayer(layer);
  for (eng::Transform* c : go->GetTransform()->Children()) SetLayerRecursively(c->GetGameObject(), layer);
}

}  // namespace game::ext
