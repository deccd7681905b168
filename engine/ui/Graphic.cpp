/*
 * Registers the graphic base, exposes its tint and raycast flag to reflection, and looks up its
 * rectangle and canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng {

DB_REGISTER_COMPONENT(Graphic);

void Graphic::Reflect(TypeInfo& t) {
  t.Field("Color", &Graphic::Tint).Field("RaycastTarget", &Graphic::RaycastTarget);
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

// Searched on each call, so a change of parent needs no update here.
Canvas* Graphic::GetCanvas() const {
  auto* go = GetGameObject();
  return go ? go->GetComponentInParent<Canvas>() : nullptr;
}

}  // namespace eng
