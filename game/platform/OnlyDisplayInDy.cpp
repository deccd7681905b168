/*
 * Switches its object off whenever it is enabled outside the Douyin channel; inside it, the object
 * is left alone.
 */
#include "game/platform/OnlyDisplayInDy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/foundation/GUtil.h"

namespace game {

DB_REGISTER_COMPONENT(OnlyDisplayInDy);

void OnlyDisplayInDy::OnEnable() {
  if (!GUtil::IsDyChannel()) GetGameObject()->SetActive(false);
}

}  // namespace game
