/*
 * Registers the component and exposes its four public fields to reflection by name; it holds plain
 * data without behaviour.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Reflection.h"

namespace eng {

DB_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Reflect(TypeInfo& t) {
  t.Field("Alpha", &CanvasGroup::Alpha)
      .Field("Interactable", &CanvasGroup::Interactable)
      .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
      .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
}

}  // namespace eng
